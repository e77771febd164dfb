// Dates as every screen shows them: the locale's short order and separators, the year always in
// four digits (some locales' short form has two, which reads as another century's).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace norvex::ui {

// The locale's short date format with a two-digit year widened to four.
QString ShortDateFormat(const QLocale& Locale = QLocale());
QString FormatShortDate(const QDate& Date, const QLocale& Locale = QLocale());
// The short date, a blank and the locale's short time.
QString FormatShortDateTime(const QDateTime& Moment, const QLocale& Locale = QLocale());

}  // namespace norvex::ui
