/*
 * Supplies the face of an action button and leaves clicks, hover and fading to TerminalButton. The
 * face paints its icon and title itself, while the key cap is a child widget placed by hand;
 * contentWidth() is the shared measure that keeps them in one centred row. Role and prominence are
 * reduced to a base colour and a tinted flag, from which the fill, outline and ink are derived.
 */
#include "views/theme/ui/TerminalActionButton.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ShortcutHint.h"

#include <QPainter>

namespace {

constexpr int iconSide = 13;
constexpr int spacing = 5;

// The tinted face; the button's feedback shows through behind it. Icon, title and key cap
// sit centred in a row.
class ActionFace : public QWidget
{
public:
    ActionFace(const QString &title, std::optional<Symbol> icon, const std::optional<QString> &keys,
               const QColor &base, bool tinted)
        : m_title(title), m_icon(icon), m_base(base), m_tinted(tinted)
    {
        setFont(TerminalTypography::control());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Without keys m_keys stays null, and the methods that use the cap test for that.
        if (keys)
            m_keys = new ShortcutHint(*keys, this);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // 10 of padding on either side: a title 40 wide with an icon is 40 + 13 + 5 = 58, so the
        // hint is 78.
        return QSize(contentWidth() + 20, std::max(28, metrics.height()));
    }

    QSize minimumSizeHint() const override { return sizeHint(); }

    void setKeysShown(bool shown)
    {
        // The cap is already as asked when the two differ, for example not hidden while `shown` is
        // true.
        if (!m_keys || m_keys->isHidden() != shown)
            return;
        m_keys->setVisible(shown);
        updateGeometry();
        // The face may keep its size, and then no resize event comes to move the cap.
        placeKeys();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        // The fill is translucent, so the hover and press colour the button paints beneath remains
        // visible.
        fillRounded(painter, box, 5, faded(m_base, m_tinted ? 0.09 : 0.045));
        // Stroked inside the edge: the half-width pen runs a quarter point in.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(faded(m_base, 0.12), 0.5));
        // The radius shrinks with the inset, 5 - 0.25, to keep the outline parallel to the fill's
        // corner.
        painter.drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 4.75, 4.75);
        const QColor ink = faded(m_base, m_tinted ? 1.0 : 0.88);
        // In a face 100 wide, content of 58 starts at 21. The title and icon move when the cap
        // comes or goes, since the content width changes.
        int x = (width() - contentWidth()) / 2;
        if (m_icon) {
            paintSymbol(painter, *m_icon, QRectF(x, (height() - iconSide) / 2.0, iconSide, iconSide), ink);
            x += iconSide + spacing;
        }
        painter.setPen(ink);
        const int titleWidth = QFontMetrics(font()).horizontalAdvance(m_title);
        painter.drawText(QRect(x, 0, titleWidth, height()), Qt::AlignCenter | Qt::TextSingleLine, m_title);
    }

    void resizeEvent(QResizeEvent *) override { placeKeys(); }

private:
    // No layout manages the cap, so this runs on a resize and whenever its visibility is switched.
    void placeKeys()
    {
        if (!m_keys)
            return;
        // The key cap has a fixed size.
        const QSize size = m_keys->size();
        // The right end of the same centred row: (100 + 58) / 2 = 79, which leaves 21 as on the
        // left.
        const int right = (width() + contentWidth()) / 2;
        m_keys->move(right - size.width(), (height() - size.height()) / 2);
    }

    int contentWidth() const
    {
        int width = QFontMetrics(font()).horizontalAdvance(m_title);
        if (m_icon)
            width += iconSide + spacing;
        // A hidden cap gives up its gap as well as its width.
        if (m_keys && !m_keys->isHidden())
            width += spacing + m_keys->width();
        return width;
    }

    QString m_title;
    std::optional<Symbol> m_icon;
    ShortcutHint *m_keys = nullptr;
    QColor m_base;
    bool m_tinted;
};

QColor baseColour(bool prominent, TerminalActionButton::Role role)
{
    if (role == TerminalActionButton::Role::destructive)
        return Palette::red();
    return prominent ? Palette::accent() : QColor(Qt::white);
}

} // namespace

TerminalActionButton::TerminalActionButton(const QString &title, bool prominent, Role role, QWidget *parent)
    : TerminalActionButton(title, std::nullopt, std::nullopt, prominent, role, parent)
{
}

// The other constructor delegates here, so an ActionFace is made in one place. A destructive
// button counts as tinted even when it is not prominent, which gives it the stronger fill and full
// ink.
TerminalActionButton::TerminalActionButton(const QString &title, std::optional<Symbol> icon,
                                           const std::optional<QString> &keys, bool prominent, Role role,
                                           QWidget *parent)
    : TerminalButton(new ActionFace(title, icon, keys, baseColour(prominent, role),
                                    prominent || role == Role::destructive),
                     parent)
{
    setAccessibleName(title);
}

void TerminalActionButton::setKeysShown(bool shown)
{
    // The cast relies on the constructor having passed an ActionFace as the face.
    static_cast<ActionFace *>(face())->setKeysShown(shown);
    // Lets the layout that holds the button take up the face's new width.
    updateGeometry();
}
