// The background-refresh timers of the main window.
#include "programs/kelmed/refresh_timers.h"

#include "editor/background_refresh.h"

#include <QTimer>

namespace kelm {

namespace {

// Refresh requests become delayed single events: the constructor builds one-shot timers and points
// the global request procs at their start. Starting a timer that already runs begins its interval
// again, so three requests 100 ms apart to a 500 ms timer give one refresh, 500 ms after the last.
QTimer* one_shot(QObject* owner, int ms, void (*event)()) {
    auto* timer = new QTimer(owner);
    timer->setInterval(ms);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, owner, [event] { event(); });
    return timer;
}

} // namespace

TRefreshTimers::TRefreshTimers(QObject* owner)
    : BackgroundRefreshTimer(one_shot(owner, 1, background_refresh_now)),
      BackgroundUpdateFull(one_shot(owner, 500, full_update_now)),
      InfoLayerUpdate(one_shot(owner, 1, info_layer_update_now)),
      InfoLayerChangeTimer(one_shot(owner, 1, info_layer_change_now)),
      nastav_vsechnoTimer(one_shot(owner, 500, settle_now)) {
    refresh_timer_procs.background_refresh = [t = BackgroundRefreshTimer] { t->start(); };
    refresh_timer_procs.full_update = [t = BackgroundUpdateFull] { t->start(); };
    refresh_timer_procs.settle = [t = nastav_vsechnoTimer] { t->start(); };
    refresh_timer_procs.info_layer_update = [t = InfoLayerUpdate] { t->start(); };
    refresh_timer_procs.info_layer_change = [t = InfoLayerChangeTimer] { t->start(); };
}

TRefreshTimers::~TRefreshTimers() {
    // The procs hold bare pointers to timers that the owner deletes, so they are emptied before a
    // later request could reach a deleted timer.
    refresh_timer_procs = {};
}

} // namespace kelm
