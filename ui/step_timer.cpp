#include "step_timer.h"

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>
#endif

QtStepTimer::QtStepTimer(QObject* parent) : QObject(parent) {
#ifdef Q_OS_LINUX
  fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QtStepTimer::Expired);
    return;
  }
#endif
  fallback_ = new QTimer(this);
  fallback_->setTimerType(Qt::PreciseTimer);
  fallback_->setInterval(interval_);
  connect(fallback_, &QTimer::timeout, this, &QtStepTimer::Expired);
}

QtStepTimer::~QtStepTimer() {
#ifdef Q_OS_LINUX
  if (fd_ >= 0) {
    delete notifier_;
    ::close(fd_);
  }
#endif
}

bool QtStepTimer::Enabled() const {
  return armed_;
}

void QtStepTimer::SetEnabled(bool enabled) {
  if (enabled == armed_) {
    return;
  }
  armed_ = enabled;
  if (enabled) {
    Arm();
    return;
  }
  if (fallback_ != nullptr) {
    fallback_->stop();
    return;
  }
#ifdef Q_OS_LINUX
  // Disarming also forgets an expiry that the event loop has not seen yet.
  const itimerspec off{};
  ::timerfd_settime(fd_, 0, &off, nullptr);
#endif
}

void QtStepTimer::Arm() {
  if (fallback_ != nullptr) {
    fallback_->start();
    return;
  }
#ifdef Q_OS_LINUX
  // A zero time would disarm the timerfd; an interval of 0 ticks as soon as it can instead.
  const int milliseconds = interval_ > 0 ? interval_ : 0;
  itimerspec every{};
  every.it_value.tv_sec = milliseconds / 1000;
  every.it_value.tv_nsec = milliseconds > 0 ? (milliseconds % 1000) * 1'000'000L : 1L;
  every.it_interval = every.it_value;
  ::timerfd_settime(fd_, 0, &every, nullptr);
#endif
}

void QtStepTimer::Expired() {
#ifdef Q_OS_LINUX
  if (fd_ >= 0) {
    // Nothing to read: disarmed after the expiry, before the event loop got to it.
    std::uint64_t expiries = 0;
    if (::read(fd_, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries)) {
      return;
    }
  }
#endif
  if (armed_) {
    emit Tick();
  }
}

void QtStepTimer::setInterval(int milliseconds) {
  interval_ = milliseconds;
  if (fallback_ != nullptr) {
    fallback_->setInterval(milliseconds);
  } else if (armed_) {
    Arm();  // as QTimer does: a new interval starts a fresh countdown
  }
}

int QtStepTimer::interval() const {
  return interval_;
}
