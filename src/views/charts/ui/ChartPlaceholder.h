#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// Stands where a chart goes while its data load, or when a load gave nothing; offers the
// host's retry, if any, once nothing is loading.
class ChartPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit ChartPlaceholder(bool loading, std::function<void()> retry = {}, QWidget *parent = nullptr);

    void setLoading(bool loading);
    void setRetry(std::function<void()> retry);

    QLabel *status() const { return m_status; }
    QPushButton *retryButton() const { return m_retryButton; }

private:
    void showState();

    bool m_loading;
    std::function<void()> m_retry;
    QLabel *m_status;
    QPushButton *m_retryButton;
};
