#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The form fields of a request, in the order they were added; a field added again under a
// name already present replaces the earlier value in place.
class FormFields
{
public:
    void set(const QString& name, const QString& value);
    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    const QList<QPair<QString, QString>>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // "name=value" pairs joined by "&", each side UTF-8 and percent-escaped: only ASCII letters,
    // digits, "-", "." and "_" stand as they are; a blank becomes "%20", "~" becomes "%7E".
    QByteArray encoded() const;

    static QByteArray escapeComponent(const QString& text);
    static QByteArray contentType(); // "application/x-www-form-urlencoded; charset=utf-8"

private:
    QList<QPair<QString, QString>> m_entries;
};

// Percent-escapes a whole address for use as a URL, as UTF-8: non-ASCII bytes, control
// characters, the blank and the characters " % < > [ \ ] ^ ` { | } are escaped; the URL
// delimiters (":", "/", "?", "=", "&", "#", ...) stay as they are.
QByteArray escapeAddressForUrl(const QString& address);
