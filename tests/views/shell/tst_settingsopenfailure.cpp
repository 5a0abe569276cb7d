/*
 * Checks the message shown when SettingsStore::open throws for a path it cannot use. Each row
 * prepares the path as a damaged file or as a folder, and the error caught is passed with the path
 * to settingsOpenFailureText.
 */
#include "platform/SettingsStore.h"
#include "views/shell/SettingsOpenFailure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsOpenFailure : public QObject
{
    Q_OBJECT

private slots:
    void theDialogNamesTheFileAndTheProblemInChinese_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("driverSays");
        QTest::newRow("a damaged file") << QByteArray(4096, 'x') << "文件已损坏" << "file is not a database";
        // Found before the driver is asked: nothing follows.
        QTest::newRow("a folder") << QByteArray() << "是一个文件夹" << "";
    }

    void theDialogNamesTheFileAndTheProblemInChinese()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QFETCH(QString, driverSays);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.sqlite");
        // Empty bytes mark the folder row: a directory then takes the name the settings file would
        // have.
        if (bytes.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkdir("settings.sqlite"));
        } else {
            // The file object ends with this block, which flushes and closes it before the store
            // opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        try {
            SettingsStore::open(path);
            QFAIL("the file opened");
        } catch (const SettingsStoreError &error) {
            const QString text = settingsOpenFailureText(path, error);
            const QString chinese = "无法打开设置文件：" + path + "\n" + reason + "。文件未作改动，程序将退出。";
            // The whole Chinese part is fixed, path and line break included.
            if (driverSays.isEmpty()) {
                // Full equality, so any trailing text fails the folder row.
                QCOMPARE(text, chinese);
            } else {
                // The driver's own English only after the Chinese, for the curious.
                QVERIFY2(text.startsWith(chinese + "\n\n"), qPrintable(text));
                // The search starts after the Chinese part, so the path or the reason cannot
                // supply the match by accident.
                QVERIFY2(text.mid(chinese.size()).contains(driverSays), qPrintable(text));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsOpenFailure)
#include "tst_settingsopenfailure.moc"
