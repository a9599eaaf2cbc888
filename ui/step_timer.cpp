#include "step_timer.h"

QtStepTimer::QtStepTimer(QObject* parent) : QObject(parent), timer_(this) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kDefaultInterval);
  connect(&timer_, &QTimer::timeout, this, &QtStepTimer::Tick);
}

bool QtStepTimer::Enabled() const {
  return timer_.isActive();
}

void QtStepTimer::SetEnabled(bool enabled) {
  if (enabled == timer_.isActive()) {
    return;
  }
  if (enabled) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

void QtStepTimer::setInterval(int milliseconds) {
  timer_.setInterval(milliseconds);
}

int QtStepTimer::interval() const {
  return timer_.interval();
}
