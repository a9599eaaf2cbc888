#pragma once

#include <QObject>
#include <QTimer>

#include "interfaces.h"

class QSocketNotifier;

// The timer of automatic stepping. Arming starts a countdown only when none is running, so
// arming again never pushes the tick away.
//
// On Linux the countdown is a timerfd watched by the event loop: a QTimer wakes the loop
// up to 1.7 ms late at this interval, as Qt rounds the wait up to whole milliseconds and
// the kernel lets a poll() timeout of one second slip by a further 1 ms, while a timerfd
// expires on time and still wakes the loop once per tick. Elsewhere, or when no timerfd
// can be had, a precise QTimer does the work.
class QtStepTimer : public QObject, public demo::StepTimer {
  Q_OBJECT

 public:
  static constexpr int kDefaultInterval = demo::kStepInterval;

  explicit QtStepTimer(QObject* parent = nullptr);
  ~QtStepTimer() override;

  bool Enabled() const override;
  void SetEnabled(bool enabled) override;

  // The program keeps the default; tests shorten it so a run takes moments, not minutes.
  void setInterval(int milliseconds);
  int interval() const;

 signals:
  // One countdown has run out; the tick handler decides whether another one follows.
  void Tick();

 private:
  void Arm();
  void Expired();

  int interval_ = kDefaultInterval;
  bool armed_ = false;
#ifdef Q_OS_LINUX
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
#endif
  QTimer* fallback_ = nullptr;
};
