// The one routine the commands ask before a protected action. It grants every right until
// testers and their right flags are checked for real.
#pragma once

// True when the logged-on tester holds right `rightNumber` (1..12).
bool CheckRight(int rightNumber);
