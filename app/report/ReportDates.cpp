// The report's dates in the locale of the user (QLocale's default, which is the system's).
#include "app/report/ReportDates.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The locale's short date, which may give the year in two digits, with all four of them.
QString DatePattern(const QLocale& locale) {
  QString pattern = locale.dateFormat(QLocale::ShortFormat);
  if (!pattern.contains(QLatin1String("yyyy"))) pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return pattern;
}

// The locale's time with seconds, without the time zone that its long form adds.
QString TimePattern(const QLocale& locale) {
  const QString full = locale.timeFormat(QLocale::LongFormat);
  QString pattern;
  bool quoted = false;
  for (const QChar c : full) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || c != QLatin1Char('t')) pattern += c;
  }
  return pattern.simplified();
}

std::optional<QDateTime> ToQDateTime(const std::optional<TMLDateTime>& value) {
  if (!value) return std::nullopt;
  // As recorded: no time zone, so no daylight-saving gap can shift or refuse it.
  const QDateTime converted(QDate(value->year, value->month, value->day), QTime(value->hour, value->minute, value->second), Qt::UTC);
  if (!converted.isValid()) return std::nullopt;
  return converted;
}

}  // namespace

std::u16string FormatReportDateTime(const QDateTime& value) {
  if (!value.isValid()) return std::u16string(kInvalidDateTime);
  const QLocale locale;
  return locale.toString(value, DatePattern(locale) + QLatin1Char(' ') + TimePattern(locale)).toStdU16String();
}

std::u16string FormatReportDateTime(const std::optional<TMLDateTime>& value) {
  const std::optional<QDateTime> converted = ToQDateTime(value);
  return converted ? FormatReportDateTime(*converted) : std::u16string(kInvalidDateTime);
}

std::u16string FormatReportDate(const std::optional<TMLDateTime>& value) {
  const std::optional<QDateTime> converted = ToQDateTime(value);
  if (!converted) return std::u16string(kInvalidDateTime);
  const QLocale locale;
  return locale.toString(converted->date(), DatePattern(locale)).toStdU16String();
}
