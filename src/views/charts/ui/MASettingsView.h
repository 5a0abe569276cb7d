#pragma once

#include "views/charts/IndicatorSettingsDraft.h"

#include <QDialog>
#include <QList>

class MarketStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class TerminalActionButton;
class TerminalSegments;
class TerminalSelectionMenu;

// The window-modal sheet that edits the indicators of every candle chart. Edits stay in the
// sheet until Apply (or Return) saves both setting groups; Cancel (or Esc) drops them.
class MASettingsView : public QDialog
{
    Q_OBJECT

public:
    explicit MASettingsView(MarketStore &store, QWidget *parent = nullptr);

    const IndicatorSettingsDraft &draft() const { return m_draft; }

    TerminalSelectionMenu *indicatorMenu() const { return m_indicator; }
    QWidget *maEditor() const { return m_maEditor; }
    QWidget *emaEditor() const { return m_emaEditor; }
    QWidget *bollingerSection() const { return m_bollinger; }
    QList<QCheckBox *> maSwitches() const { return m_maSwitches; }
    QList<QLineEdit *> maFields() const { return m_maFields; }
    QList<QCheckBox *> emaSwitches() const { return m_emaSwitches; }
    QList<QLineEdit *> emaFields() const { return m_emaFields; }
    QCheckBox *bollingerSwitch() const { return m_bollingerSwitch; }
    QLabel *bollingerTitle() const { return m_bollingerTitle; }
    QCheckBox *bandFill() const { return m_bandFill; }
    // The colour samples beside the period fields, MA lines first.
    QList<QWidget *> lineSamples() const { return m_lineSamples; }
    QLineEdit *bollingerPeriod() const { return m_bollPeriod; }
    QLineEdit *bollingerMultiplier() const { return m_bollMultiplier; }
    TerminalSegments *lineWidth() const { return m_lineWidth; }
    QLabel *footer() const { return m_footer; }
    TerminalActionButton *resetButton() const { return m_reset; }
    TerminalActionButton *cancelButton() const { return m_cancel; }
    TerminalActionButton *applyButton() const { return m_apply; }

    // Chooses the main indicator as the sheet's menu does.
    void choose(MainIndicator indicator);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *averageEditor(const QString &title, bool ema);
    QWidget *bollingerRows();
    // Shows the draft; fields keep their caret when their text is already the draft's.
    void refresh();
    void apply();
    // Sizes the sheet to its content within its screen's available area, frame included.
    void fitScreen();

    IndicatorSettingsDraft m_draft;
    TerminalSelectionMenu *m_indicator;
    QWidget *m_maEditor = nullptr;
    QWidget *m_emaEditor = nullptr;
    QWidget *m_bollinger = nullptr;
    QList<QCheckBox *> m_maSwitches;
    QList<QLineEdit *> m_maFields;
    QList<QCheckBox *> m_emaSwitches;
    QList<QLineEdit *> m_emaFields;
    QList<QWidget *> m_lineSamples;
    QCheckBox *m_bollingerSwitch = nullptr;
    QLabel *m_bollingerTitle = nullptr;
    QCheckBox *m_bandFill = nullptr;
    QLineEdit *m_bollPeriod = nullptr;
    QLineEdit *m_bollMultiplier = nullptr;
    TerminalSegments *m_lineWidth;
    QLabel *m_footer;
    TerminalActionButton *m_reset;
    TerminalActionButton *m_cancel;
    TerminalActionButton *m_apply;
};
