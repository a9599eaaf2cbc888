#pragma once

// Whether the desktop asks for high contrast, as its XDG desktop portal tells it on the
// session bus: GNOME's accessibility key, or the appearance namespace's contrast where the
// portal has that. The question is sent without waiting for the answer, and every change the
// portal announces follows. No portal, no answer in time, an answer that is not the expected
// type, or a portal that leaves the bus: no high contrast.

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

class QDBusMessage;

// Where the portal's settings are, and the two that say whether to raise the contrast.
namespace portal {
inline constexpr char kService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kSettings[] = "org.freedesktop.portal.Settings";
inline constexpr char kGnomeGroup[] = "org.gnome.desktop.a11y.interface";
inline constexpr char kGnomeKey[] = "high-contrast";
inline constexpr char kAppearanceGroup[] = "org.freedesktop.appearance";
inline constexpr char kAppearanceKey[] = "contrast";
}  // namespace portal

class ContrastPreference : public QObject {
  Q_OBJECT

 public:
  explicit ContrastPreference(QObject* parent = nullptr);

  // Asks the portal; the answer, when it differs from what was known, comes as Changed.
  void Ask();
  bool HighContrast() const { return gnome_ || appearance_; }
  // No question is waiting for its answer.
  bool Answered() const { return waiting_ == 0; }

  // What a setting's value says, or nothing when it is not one of the two or not readable.
  static bool SaysHighContrast(const QString& group, const QString& key, const QVariant& value);

 signals:
  void Changed(bool highContrast);

 private slots:
  void SettingChanged(const QDBusMessage& message);
  void PortalGone();

 private:
  void Read(const QString& group, const QString& key);
  void Take(const QString& group, const QString& key, bool on);

  bool gnome_ = false;
  bool appearance_ = false;
  bool listening_ = false;
  int waiting_ = 0;
  // The settings announced since the last question: newer than its answers.
  QSet<QString> announced_;
};
