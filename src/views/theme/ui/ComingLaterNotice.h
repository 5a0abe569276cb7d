#pragma once

#include <QWidget>

// The content of a window whose feature is not built yet: its name and a line saying so.
class ComingLaterNotice : public QWidget
{
public:
    explicit ComingLaterNotice(const QString &feature, QWidget *parent = nullptr);

    static QString text(const QString &feature);
};
