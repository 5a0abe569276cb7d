#pragma once

#include <QWidget>

// The brand mark at the left of the main window's header: "ORVEL" in white, "MARKET" in the
// accent, and an orange "DEV" badge in a development build. Never shrinks or wraps; read out as
// the application's name.
class TerminalWordmark final : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalWordmark(QWidget *parent = nullptr);
};
