#pragma once

#include "views/charts/ChartFrameCoalescer.h"

#include <QObject>
#include <QPointF>
#include <optional>

// The crosshair a chart shares with its overlays. Hover updates are coalesced to one per
// frame; a selection is immediate and beats any hover update still pending.
class ChartCrosshairState : public QObject
{
    Q_OBJECT

public:
    struct Position
    {
        // Index of the selected candle or sample, as the owning chart counts it.
        std::optional<int> selected;
        // In the plot's own coordinates; only the intraday plot sets it.
        std::optional<QPointF> pointer;
        bool operator==(const Position &) const = default;
    };

    explicit ChartCrosshairState(std::unique_ptr<ChartFrameTimer> timer = ChartFrameTimer::precise(),
                                 QObject *parent = nullptr);

    const Position &position() const { return m_position; }
    std::optional<int> selected() const { return m_position.selected; }
    std::optional<QPointF> pointer() const { return m_position.pointer; }

    // Hover movement: published one frame later, the newest request winning.
    void request(std::optional<int> index, std::optional<QPointF> pointer = std::nullopt);
    // Immediate, without a pointer; drops a pending hover update.
    void select(std::optional<int> index);

signals:
    void positionChanged();

private:
    void publish(const Position &position);

    Position m_position;
    ChartFrameCoalescer m_frames;
};
