/*
 * Builds date texts on a single widened short format, so a date reads the same alone and beside a
 * time.
 */
#include "ui/util/DateText.h"

namespace norvex::ui {

QString ShortDateFormat(const QLocale& Locale) {
  QString format = Locale.dateFormat(QLocale::ShortFormat);
  // Tested first because replacing inside "yyyy" would double it to eight letters; "d.M.yy"
  // becomes "d.M.yyyy".
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), "yyyy");
  return format;
}

QString FormatShortDate(const QDate& Date, const QLocale& Locale) {
  return Locale.toString(Date, ShortDateFormat(Locale));
}

QString FormatShortDateTime(const QDateTime& Moment, const QLocale& Locale) {
  return FormatShortDate(Moment.date(), Locale) + " " +
         Locale.toString(Moment.time(), QLocale::ShortFormat);
}

}  // namespace norvex::ui
