#pragma once
// The table of model classes that data files can name, and of the shape models the Shape
// attribute can make. Each model class adds its line to the tables in RZModelRegistry.cpp when
// it is written; the loading code reads only these tables.
#include <vector>

class RZModel;

// Builds a new model (count 1, not autoreleased) with the class's factory defaults.
using RZModelFactory = RZModel* (*)();

struct RZModelFactoryEntry {
    // The registry name: the "className" of data-file entries and the stem of data-file names.
    const char* name;
    RZModelFactory create;
};

struct RZShapeFactoryEntry {
    int shapeType;
    RZModelFactory create;
};

// Every registered model class, in any order: the model controller sorts them by byte-wise
// comparison of the names (its loading order) and keeps one entry of a name listed twice (which
// one is not defined, so a name must appear once). Entries without a name or a factory are
// skipped.
const std::vector<RZModelFactoryEntry>& rzModelFactoryTable();

// The shape models by shape-type code.
const std::vector<RZShapeFactoryEntry>& rzShapeFactoryTable();
