/*
 * Drives the new-version badge through a fake update backend and checks when it shows, what it
 * says and what a press does, then checks the box that confirms a copied link. The badge tests
 * send events to the backend's delegate and read the effect from the badge's own state, with
 * AppUpdates as the link between the two.
 */
#include "../FakeUpdateBackend.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/updates/AppUpdates.h"
#include "views/updates/ui/NewVersionButton.h"
#include "views/updates/ui/ShareNoticeBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

class TestNewVersionButton : public QObject
{
    Q_OBJECT

private slots:
    void showsAFoundVersionAndChecksWhenPressed()
    {
        FakeUpdatePackage package;
        AppUpdates updates(true, package.factory());
        // Declared after updates, so it is destroyed first and takes the badge with it while
        // updates still exists.
        QWidget window;
        auto *badge = new NewVersionButton(updates, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!badge->isVisible());

        package.backend->delegate.didFindValidUpdate(QStringLiteral("2.3"));
        QVERIFY(badge->isVisible());
        const auto *face = qobject_cast<TerminalControlLabel *>(badge->face());
        QCOMPARE(face->title(), std::optional<QString>("新版本"));
        QVERIFY(face->active());
        QCOMPARE(badge->toolTip(), literalToolTip(QStringLiteral("发现新版本 2.3，点击查看并升级")));
        QCOMPARE(badge->accessibleName(), QStringLiteral("新版本 2.3，点击升级"));

        // Disabled until a check can start.
        QVERIFY(!badge->isEnabled());
        package.backend->setCanCheck(true);
        // Has to hold before the click, since a disabled button ignores the mouse.
        QTRY_VERIFY(badge->isEnabled());
        QTest::mouseClick(badge, Qt::LeftButton);
        QCOMPARE(package.backend->calls.last(), QStringLiteral("check"));

        package.backend->delegate.didMakeChoice(UpdateChoice::dismiss, QStringLiteral("2.3"));
        // Dismissing only puts the version off, so the badge stays; skipping it takes the badge
        // away.
        QVERIFY(badge->isVisible());
        package.backend->delegate.didMakeChoice(UpdateChoice::skip, QStringLiteral("2.3"));
        QVERIFY(!badge->isVisible());
    }

    // A badge made on its own opens no window, and shows up with the row it joins later.
    void aBadgeAddedLaterFollowsTheVersion()
    {
        FakeUpdatePackage package;
        AppUpdates updates(true, package.factory());
        auto *badge = new NewVersionButton(updates);
        package.backend->delegate.didFindValidUpdate(QStringLiteral("2.3"));
        QVERIFY(!badge->isVisible());
        QWidget window;
        // From here the window owns the badge. Joining before show() lets the badge appear
        // together with the window.
        badge->setParent(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(badge->isVisible());
    }

    void theShareNoticeHasOneButton()
    {
        const auto box = shareNoticeBox(ShareNotice::linkCopied());
        QCOMPARE(box->text(), QStringLiteral("下载链接已复制"));
        QCOMPARE(box->informativeText(), ShareNotice::linkCopied().informativeText);
        // Checked before first(), which needs a list that is not empty.
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QStringLiteral("好"));
    }
};

QTEST_MAIN(TestNewVersionButton)
#include "tst_newversionbutton.moc"
