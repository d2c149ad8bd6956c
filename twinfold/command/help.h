// The help of "/?": the usage text without its halt, then one line for each
// switch, action word and file marker.
#pragma once

// Prints the help; the run then ends with exit code 0.
void ShowHelp();
