#pragma once

// The decimal separator of the user's regional settings, as a character of the
// ANSI code page.
char DecimalSeparator();

// Makes the toolkit's own texts (the open dialog, the message boxes' buttons)
// speak the user's language, from the translations the toolkit ships; the
// program's own texts are not translated. Once per process; a language
// without translations keeps the toolkit's English.
void LoadToolkitTranslations();
