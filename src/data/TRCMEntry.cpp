/*
 * Turns an entry back into its configuration line. It also stores values by index, growing the
 * list so any index can be set.
 */
#include "data/TRCMEntry.h"

#include "data/LeadingInt.h"

String TRCMEntry::toTxt() const
{
    String out = _id + u" = ";
    for (size_t i = 0; i < _value.size(); ++i) {
        if (i > 0)
            out += u", ";
        const String &value = _value[i];
        if (_type == RCM_STRING) {
            out += u'"';
            out += value;
            out += u'"';
        } else {
            // Saturation keeps a huge value from equalling its float, so it is
            // written as stored.
            const int whole = leadingInt(value);
            // Only values whose float equals their integer prefix are shortened. "3.0" becomes
            // "3", while "2.5" has prefix 2, which is not equal to 2.5, and is written as "2.5".
            if (static_cast<float>(whole) == ToFloat(value))
                out += IntToString(whole);
            else
                out += value;
        }
    }
    return out;
}

void TRCMEntry::setValue(const String &value, int index)
{
    if (index < 0)
        return;
    const size_t at = static_cast<size_t>(index);
    // Resizing fills the new slots below index with empty strings, so setting index 2 on an empty
    // list gives "", "" and the value.
    if (_value.size() <= at)
        _value.resize(at + 1);
    _value[at] = value;
}
