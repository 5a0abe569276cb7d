#pragma once

#include <functional>

class MarketStore;
class QWidget;

// The options at the end of a chart toolbar: the main-indicator menu, whose parameters item
// calls `openParameters`, and the volume menu, 12 apart.
QWidget *chartToolbarOptions(MarketStore &store, bool compact, std::function<void()> openParameters);
