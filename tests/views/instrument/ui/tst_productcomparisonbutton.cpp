/*
 * Checks the product comparison button inside a real row: which symbols show it, and what a click
 * does. Header puts the button between two fixed blocks, and its callback records the window id
 * together with the store's comparison instrument at that moment, which lets a test check the
 * order of the two steps.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "ShownToolTip.h"
#include "views/instrument/ui/ProductComparisonButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QHBoxLayout>
#include <QTest>

namespace {

// The button in a header row between two fixed blocks.
struct Header
{
    Header(const Instrument &instrument, bool compact)
    {
        auto *layout = new QHBoxLayout(&row);
        // With no margins and no spacing, the two blocks touch exactly when the button takes up no
        // room.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(left);
        button = new ProductComparisonButton(f.store, instrument, compact, [this](const QString &id) {
            opened.append(id);
            // Read inside the callback on purpose: if the window were opened before the instrument
            // was set, this would hold the earlier value.
            comparedWhenOpened = f.store.productComparisonInstrument();
        });
        layout->addWidget(button);
        layout->addWidget(right);
        left->setFixedWidth(40);
        right->setFixedWidth(40);
        row.show();
    }

    // Declared before row, so row and the button inside it are destroyed while the store still
    // exists. The layout makes row the parent of both blocks and the button.
    MarketStoreFixture f;
    QWidget row;
    QWidget *left = new QWidget;
    QWidget *right = new QWidget;
    ProductComparisonButton *button;
    QStringList opened;
    MarketStore::OptionalInstrument comparedWhenOpened;
};

} // namespace

class TestProductComparisonButton : public QObject
{
    Q_OBJECT

private slots:
    // The code is case-sensitive, and a single zero after the letters marks a continuous contract,
    // while two zeros match neither form.
    void shownOnlyForADomesticProduct_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("shown");
        QTest::newRow("delivery contract") << "nf_RB2510" << true;
        QTest::newRow("continuous contract") << "nf_RB0" << true;
        QTest::newRow("lower-case code") << "nf_rb2510" << false;
        QTest::newRow("two zeros") << "nf_RB00" << false;
        QTest::newRow("overseas future") << "hf_CL" << false;
        QTest::newRow("A-share") << "sh600519" << false;
    }

    void shownOnlyForADomesticProduct()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, shown);
        Header h({symbol, symbol}, false);
        QCOMPARE(h.button->isVisible(), shown);
        // Absent, the blocks beside it touch.
        QCOMPARE(h.right->x() == h.left->x() + h.left->width(), !shown);
    }

    void aClickComparesTheInstrumentThenOpensTheWindow_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::newRow("full") << false;
        QTest::newRow("compact") << true;
    }

    void aClickComparesTheInstrumentThenOpensTheWindow()
    {
        QFETCH(bool, compact);
        const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};
        Header h(rebar, compact);
        QCOMPARE(h.button->label()->title(), compact ? std::nullopt : std::optional(QStringLiteral("同品种对比")));
        QCOMPARE(h.button->label()->icon(), std::optional(Symbol::rectangleSplit3x1));
        QCOMPARE(h.button->accessibleName(), QStringLiteral("同品种对比 RB2510"));
        QCOMPARE(shownToolTip(*h.button), QStringLiteral("在独立窗口比较该品种的全部月份合约"));

        // Clicks two pixels from the right edge and one from the top, so the button has to react
        // at its rim and not only on its label.
        QTest::mouseClick(h.button, Qt::LeftButton, {}, QPoint(h.button->width() - 2, 1));
        QCOMPARE(h.opened, QStringList{"product-contracts"});
        QCOMPARE(h.comparedWhenOpened, std::optional(rebar));
    }
};

QTEST_MAIN(TestProductComparisonButton)
#include "tst_productcomparisonbutton.moc"
