#pragma once

// Starts the image library once per process: blocks the loaders we never
// want to run on user files (PDF, SVG) and sets its thread pool. Safe to
// call more than once. Throws EError when the library cannot start.
void InitImaging();
