/*
 * Tests that setters going through ChangeSignals signal at once when alone, and that an open Batch
 * holds the signals back until the outermost one ends. Owner hands publish its field, the new
 * value and the signal to emit. The second test deletes the owner from a slot while a batch is
 * delivering.
 */
#include "platform/ChangeSignals.h"

#include <QObject>
#include <QStringList>
#include <QTest>

namespace {

// Two fields with their change signals.
class Owner : public QObject
{
    Q_OBJECT

public:
    using Batch = ChangeSignals<Owner>::Batch;

    void setFirst(int value) { changes.publish(first, value, &Owner::firstChanged); }
    void setSecond(int value) { changes.publish(second, value, &Owner::secondChanged); }

    int first = 0;
    int second = 0;
    ChangeSignals<Owner> changes{*this};

signals:
    void firstChanged();
    void secondChanged();
};

} // namespace

class ChangeSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void aBatchSignalsOnceAfterTheWholeChange()
    {
        Owner owner;
        // Each signal with the values a slot sees.
        QStringList log;
        // Reads the fields when the slot runs, so the log shows the state at the time of the
        // signal and not at the time of the write.
        const auto record = [&](const QString &name) {
            log.append(QStringLiteral("%1 %2/%3").arg(name).arg(owner.first).arg(owner.second));
        };
        connect(&owner, &Owner::firstChanged, this, [&] { record(QStringLiteral("first")); });
        connect(&owner, &Owner::secondChanged, this, [&] { record(QStringLiteral("second")); });

        owner.setFirst(1);
        QCOMPARE(log, QStringList{"first 1/0"});

        log.clear();
        {
            const Owner::Batch outer(owner.changes);
            owner.setSecond(2);
            {
                // The end of the inner batch must deliver nothing, as the outer one is still open.
                const Owner::Batch inner(owner.changes);
                owner.setFirst(3);
                owner.setSecond(4);
            }
            QVERIFY(log.isEmpty());
            // first is already waiting since the write of 3, so this write changes the value seen
            // but neither the order nor the number of signals.
            owner.setFirst(5);
        }
        // Each field once, in the order first changed, every signal seeing the end state.
        QCOMPARE(log, (QStringList{"second 5/4", "first 5/4"}));
    }

    // A view may close, and delete what it shows, inside a signal.
    void aSlotThatDeletesTheOwnerEndsTheSignals()
    {
        auto *owner = new Owner;
        int seconds = 0;
        // The slot frees the owner while the batch is still ending, so the test itself never
        // deletes it.
        connect(owner, &Owner::firstChanged, this, [owner] { delete owner; });
        connect(owner, &Owner::secondChanged, this, [&seconds] { ++seconds; });
        {
            const Owner::Batch batch(owner->changes);
            owner->setFirst(1);
            owner->setSecond(2);
        }
        QCOMPARE(seconds, 0);
    }
};

// The moc include below is needed because classes with Q_OBJECT are declared in this source file.
QTEST_GUILESS_MAIN(ChangeSignalsTest)
#include "tst_changesignals.moc"
