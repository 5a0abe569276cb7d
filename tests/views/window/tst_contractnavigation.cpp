/*
 * Checks, row by row, how ContractNavigation::next picks the neighbour of the selected symbol in a
 * list and wraps at both ends. The data function fills a table of inputs and expected answers, and
 * the test body runs once for each row.
 */
#include "views/window/ContractNavigation.h"

#include <QTest>
#include <optional>

// Lets an optional string travel through a column of the test table.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestContractNavigation : public QObject
{
    Q_OBJECT

private slots:
    void stepsWrappingAround_data()
    {
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("direction");
        QTest::addColumn<std::optional<QString>>("expected");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("previous of the first wraps") << abc << "a" << -1 << std::optional<QString>("c");
        QTest::newRow("next of the first") << abc << "a" << 1 << std::optional<QString>("b");
        QTest::newRow("next of the last wraps") << abc << "c" << 1 << std::optional<QString>("a");
        QTest::newRow("previous in the middle") << abc << "b" << -1 << std::optional<QString>("a");
        // A symbol that is not in the list has no neighbour, so a step back enters at the end and
        // a step forward at the start.
        QTest::newRow("outside, previous is the last") << abc << "x" << -1 << std::optional<QString>("c");
        QTest::newRow("outside, next is the first") << abc << "x" << 1 << std::optional<QString>("a");
        QTest::newRow("direction 0 is previous") << abc << "b" << 0 << std::optional<QString>("a");
        // Only the sign counts: five real steps back from "a" would end on "b", a single one ends
        // on "c".
        QTest::newRow("any negative is previous") << abc << "a" << -5 << std::optional<QString>("c");
        QTest::newRow("any positive is next") << abc << "c" << 7 << std::optional<QString>("a");
        // With nothing to move to, the answer is an empty optional, not an empty string.
        QTest::newRow("empty") << QStringList() << "a" << 1 << std::optional<QString>();
        QTest::newRow("one, selected, next") << QStringList{"a"} << "a" << 1 << std::optional<QString>("a");
        QTest::newRow("one, selected, previous") << QStringList{"a"} << "a" << -1 << std::optional<QString>("a");
        QTest::newRow("one, outside") << QStringList{"a"} << "x" << -1 << std::optional<QString>("a");
        // The first "a" is at index 0, so a step back wraps to "c"; counted from the second "a" it
        // would give "b".
        QTest::newRow("repeated: from the first position") << QStringList{"a", "b", "a", "c"} << "a" << -1
                                                            << std::optional<QString>("c");
    }

    void stepsWrappingAround()
    {
        QFETCH(QStringList, symbols);
        QFETCH(QString, selected);
        QFETCH(int, direction);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(ContractNavigation::next(symbols, selected, direction), expected);
    }
};

QTEST_GUILESS_MAIN(TestContractNavigation)
#include "tst_contractnavigation.moc"
