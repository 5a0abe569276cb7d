#pragma once

#include <QString>
#include <QStringView>

// Text written in Latin letters without accents, for search keys: Chinese characters become
// pinyin syllables separated by single spaces ("螺纹钢" gives "luo wen gang"), ASCII stays as
// it is. One transliterator serves the process; calls from several threads take turns, and
// the reading of each Chinese character is kept once made. Any thread.
namespace LatinForm {

// Empty when the platform's transform is not available.
QString of(QStringView text);

// The same through the transform in one piece, without the kept readings: the reference
// `of` must equal, about 50 µs a name.
QString transliterated(QStringView text);

// The first character of each piece between white space ("luo wen gang" gives "lwg").
QString initials(QStringView latin);

} // namespace LatinForm
