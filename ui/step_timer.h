#pragma once

#include <QObject>
#include <QTimer>

#include "interfaces.h"

// The timer of automatic stepping over a QTimer. QTimer::start() on a running timer would
// restart its countdown, so arming only starts a timer that is not running yet.
class QtStepTimer : public QObject, public demo::StepTimer {
  Q_OBJECT

 public:
  static constexpr int kDefaultInterval = 1000;  // one step per second

  explicit QtStepTimer(QObject* parent = nullptr);

  bool Enabled() const override;
  void SetEnabled(bool enabled) override;

  // The program keeps the default; tests shorten it so a run takes moments, not minutes.
  void setInterval(int milliseconds);
  int interval() const;

 signals:
  // One countdown has run out; the tick handler decides whether another one follows.
  void Tick();

 private:
  QTimer timer_;
};
