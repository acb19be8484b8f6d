#pragma once

// Starts the image library once per process: blocks the loaders we never
// want to run on user files (PDF, SVG), sets its thread pool and keeps its
// warnings off standard error (failures are reported by the jobs). Safe to
// call more than once. Throws EError when the library cannot start.
void InitImaging();
