#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An instrument of the main window's benchmark strip, with the unit shown after its price.
struct Benchmark
{
    QString symbol;
    QString name;
    QString unit;

    QString id() const { return symbol; }

    // A-share indices, Nasdaq, crude oil, gold and silver.
    static const QList<QList<Benchmark>> &groups();
    // The default choice of each group, in group order.
    static const QStringList &defaults();
    // All groups concatenated.
    static const QList<Benchmark> &all();

    // One symbol per group: the stored symbol at the group's position when it belongs
    // to that group, else the group's default.
    static QStringList selections(const QStringList &stored);

    bool operator==(const Benchmark &) const = default;
};
