#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Inputs for the "no text breaks the parser" tests: answers cut short, and random text.

// Every cut of `whole`: the empty text, each longer prefix, the whole.
template <typename Text>
QList<Text> everyCut(const Text &whole)
{
    QList<Text> cuts;
    for (qsizetype length = 0; length <= whole.size(); ++length)
        cuts.append(whole.first(length));
    return cuts;
}

// `count` random texts of 1 to 79 bytes: the even ones drawn from `alphabet`, the odd ones
// from all bytes, so not always UTF-8.
inline QList<QByteArray> randomBytes(QRandomGenerator &random, int count, const QByteArray &alphabet)
{
    QList<QByteArray> texts;
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(random.bounded(1, 80), '\0');
        for (char &c : bytes)
            c = i % 2 ? char(random.bounded(256)) : alphabet[random.bounded(int(alphabet.size()))];
        texts.append(bytes);
    }
    return texts;
}

// `count` random texts of up to 39 pieces: the odd ones joined from `tokens`, the even ones
// from characters below U+2FFF.
inline QStringList randomTokenTexts(QRandomGenerator &random, int count, const QStringList &tokens)
{
    QStringList texts;
    for (int round = 0; round < count; ++round) {
        QString text;
        const int pieces = random.bounded(40);
        for (int i = 0; i < pieces; ++i)
            text += round % 2 ? tokens.at(random.bounded(tokens.size())) : QString(QChar(random.bounded(0x2FFF)));
        texts.append(text);
    }
    return texts;
}
