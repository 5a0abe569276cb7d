/*
 * Tests that JsonFields::listsOf, which decodes several arrays in slices, gives the same lists and
 * the same error as decoding them one after the other with listOf. Generated rows carry their own
 * position, so a row that is lost, doubled or misplaced makes the comparison fail.
 */
#include "platform/ParallelJsonLists.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

struct Row
{
    int list = 0;
    int index = 0;

    // Braced initialisers run from left to right, so "list" is checked first and is the key named
    // when both are missing.
    static Row fromJson(const QJsonObject &object)
    {
        return Row{int(JsonFields::requireDouble(object, QStringLiteral("list"))),
                   int(JsonFields::requireDouble(object, QStringLiteral("index")))};
    }
    bool operator==(const Row &) const = default;
};

// Sizes {2, 1} give the rows 0/0 and 0/1 in the first array and 1/0 in the second.
QList<QJsonArray> arrays(const QList<int> &sizes)
{
    QList<QJsonArray> result;
    for (int list = 0; list < sizes.size(); ++list) {
        QJsonArray array;
        for (int index = 0; index < sizes[list]; ++index)
            array.append(QJsonObject{{"list", list}, {"index", index}});
        result.append(array);
    }
    return result;
}

QList<QList<Row>> oneAfterTheOther(const QList<QJsonArray> &input)
{
    QList<QList<Row>> lists;
    for (const QJsonArray &array : input)
        lists.append(JsonFields::listOf<Row>(array));
    return lists;
}

// Gives an empty string when decode throws nothing; exceptions of other types pass through.
QString errorOf(const std::function<void()> &decode)
{
    try {
        decode();
    } catch (const JsonDecodeError &error) {
        return error.detail();
    }
    return QString();
}

} // namespace

class TestParallelJsonLists : public QObject
{
    Q_OBJECT

private slots:
    void sameListsAsInTurn_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("sliceRows");
        QTest::newRow("no array") << QList<int>{} << 4;
        QTest::newRow("empty arrays between others") << QList<int>{0, 5, 0, 3} << 4;
        // With 4 rows to a slice, 9 rows leave one over and 8 end right on a boundary.
        QTest::newRow("slice boundaries inside and at the end") << QList<int>{9, 8, 1} << 4;
        QTest::newRow("many slices per array") << QList<int>{2000, 1500, 7} << 3;
        QTest::newRow("one slice each") << QList<int>{10, 20} << 512;
    }

    void sameListsAsInTurn()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, sliceRows);
        const QList<QJsonArray> input = arrays(sizes);
        const QList<QList<Row>> lists = JsonFields::listsOf<Row>(input, sliceRows);
        QCOMPARE(lists.size(), sizes.size());
        QVERIFY(lists == oneAfterTheOther(input));
    }

    // Whichever slice fails first in time, the error is that of the first bad element in order.
    void firstBadElementInOrderFails()
    {
        // Three bad elements are planted. The one at 290 comes first in order because its array
        // does, though 10 and 250 are smaller indexes.
        QList<QJsonArray> input = arrays({300, 300});
        input[1][250] = QJsonObject{{"list", 1}};
        input[0][290] = QJsonObject{{"index", 290}};
        input[1][10] = 7;
        QString serial = errorOf([&] { oneAfterTheOther(input); });
        QCOMPARE(serial, QStringLiteral("missing key \"list\""));
        // Slices may finish in a different order each time, hence the repeats.
        for (int round = 0; round < 20; ++round)
            QCOMPARE(errorOf([&] { JsonFields::listsOf<Row>(input, 2); }), serial);

        // With the first array mended, the number 7 at index 10 of the second is the first bad
        // element, ahead of the missing key at 250.
        input[0][290] = QJsonObject{{"list", 0}, {"index", 290}};
        serial = errorOf([&] { oneAfterTheOther(input); });
        QCOMPARE(serial, QStringLiteral("a list element is not an object"));
        QCOMPARE(errorOf([&] { JsonFields::listsOf<Row>(input, 2); }), serial);
    }
};

QTEST_GUILESS_MAIN(TestParallelJsonLists)
#include "tst_paralleljsonlists.moc"
