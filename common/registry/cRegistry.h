#pragma once

#include "RegistryError.h"
#include "RegistryTypes.h"
#include "RegistryValue.h"

#include <QString>

// Addresses one value of the registry store by root (ClassKey), key path
// (SectionKey) and value name (ValueKey). Reading Value never raises: it
// gives Default when the value can't be read. Assigning Value writes with
// the type held in ValueType and raises RegistryError when it fails.
class cRegistry {
public:
    qint32 ClassKey() const { return m_classKey; }
    void setClassKey(qint32 eKey) { m_classKey = eKey; }
    QString SectionKey() const { return m_sectionKey; }
    void setSectionKey(const QString& sSectionKey) { m_sectionKey = sSectionKey; }
    QString ValueKey() const { return m_valueKey; }
    void setValueKey(const QString& sValueKey) { m_valueKey = sValueKey; }
    RegistryValue Default() const { return m_default; }
    void setDefault(const RegistryValue& vDefault) { m_default = vDefault; }
    qint32 ValueType() const { return m_valueType; }
    void setValueType(qint32 eValueType) { m_valueType = eValueType; }

    // Reads the value; a value found sets ValueType to its stored type.
    RegistryValue Value();
    // Writes the value by ValueType's rules.
    void setValue(const RegistryValue& vValue);

    // Text as it is stored: REG_EXPAND_SZ when it holds two "%" at least two
    // places apart, else REG_SZ.
    static qint32 textTypeFor(const QString& text);
    // %NAME% references replaced from the environment; unknown names stay.
    static QString expandEnvironment(const QString& text);
    // The stored bytes of a value as the store reads them back.
    static RegistryValue decode(qint32 type, const QByteArray& data);

private:
    QString writeFailureDescription(const RegistryValue& value) const;

    qint32 m_classKey = 0;
    QString m_sectionKey;
    QString m_valueKey;
    RegistryValue m_default;
    qint32 m_valueType = 0;
};
