// What the lower folders declare and the higher ones provide (the kinds'
// rows, makers of what the stage shows, the project file's reader), put in
// place once. The program does it at start-up, before it makes a document;
// so do the tests, the tools and the benchmarks.
#pragma once

void putPartsInPlace();
