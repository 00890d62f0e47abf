#pragma once

// The decimal separator of the user's regional settings, as a character of the
// ANSI code page.
char DecimalSeparator();
