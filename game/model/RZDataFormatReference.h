#pragma once
// The reference of the data format, written from the model declarations themselves: for every
// class of the model registry a fresh model is made with its factory, and its attributes (name,
// type, default, limits, enumeration keys) and the other keys its entries may hold are listed.
// The build writes it as Markdown (tools/datadoc), so that it never disagrees with the code.
#include <string>

// The whole reference as a Markdown document.
std::string rzDataFormatReference();
