// The main window's background-refresh timers: each request (re)starts its timer, whose event
// runs the refresh once, however many requests came in between.
#pragma once

class QObject;
class QTimer;

namespace kelm {

class TRefreshTimers {
public:
    // The timers are owned by `owner`; the editor's refresh requests go to them from now on.
    explicit TRefreshTimers(QObject* owner);
    // The requests run at once again.
    ~TRefreshTimers();
    TRefreshTimers(const TRefreshTimers&) = delete;
    TRefreshTimers& operator=(const TRefreshTimers&) = delete;

    QTimer* BackgroundRefreshTimer = nullptr; // 1 ms
    QTimer* BackgroundUpdateFull = nullptr;   // 500 ms
    QTimer* InfoLayerUpdate = nullptr;        // 1 ms
    QTimer* InfoLayerChangeTimer = nullptr;   // 1 ms
    QTimer* nastav_vsechnoTimer = nullptr;    // 500 ms
};

} // namespace kelm
