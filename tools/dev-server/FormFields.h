#pragma once

#include <QHash>
#include <QString>

#include <string>

// The fields of an application/x-www-form-urlencoded body: UTF-8 text, %XX escapes, and "+" read
// as a blank, as browsers send it (the application itself escapes blanks as %20). A later field
// of the same name replaces an earlier one; a missing field reads as empty text.
class FormFields
{
public:
    static FormFields parse(const std::string& body);

    QString value(const char* name) const { return m_values.value(QLatin1String(name)); }

private:
    QHash<QString, QString> m_values;
};

// A count sent as a field: decimal digits only, from 1 to the 32-bit limit. Anything else (blank,
// sign, fraction, trailing text, zero) gives 0, which every caller refuses.
qint64 positiveNumber(const QString& text);
