/*
 * Converts a TFontStyles to its stored number and back; decoding ignores the higher bits, so 24
 * gives bold alone.
 */
#include "project/FontStyles.h"

int StyleSetToCode(const TFontStyles &styles)
{
    return (styles.Bold ? 8 : 0) + (styles.Italic ? 4 : 0) + (styles.Underline ? 2 : 0) + (styles.StrikeOut ? 1 : 0);
}

TFontStyles StyleCodeToSet(int code)
{
    return TFontStyles{(code & 8) != 0, (code & 4) != 0, (code & 2) != 0, (code & 1) != 0};
}
