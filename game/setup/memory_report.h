#pragma once

#include <cstddef>
#include <cstdio>
#include <istream>

namespace vosk {

// What the process holds, measured from the kernel's and malloc's figures, and what of it the
// game's owners say they hold (each keeps its own count).
struct MemoryFigures {
    size_t privateBytes = 0;  // private pages of every mapping (/proc/self/smaps)
    size_t anonymousBytes = 0;
    size_t heapBytes = 0;  // malloc's blocks in use, mapped ones among them
    // Owners on the malloc heap:
    size_t textureBytes = 0;   // GL storage of the textures alive (Mesa keeps it in process)
    size_t soundBytes = 0;     // decoded samples the sounds and music hold
    size_t inflatedBytes = 0;  // pack entries inflated and sound files read, still held
    size_t frameBlockBytes = 0;
    size_t effectPoolBytes = 0;
    size_t actorPoolBytes = 0;
    // Off the heap: the pack files' mappings.
    size_t packResidentBytes = 0;
    size_t packPrivateBytes = 0;
    // The most one frame has taken of the frame allocator's block (the pages it touched).
    size_t framePeakBytes = 0;

    size_t ownersOnHeap() const;
    // What the owners leave of the heap: node trees, animations, tables, the libraries' own.
    size_t heapRest() const;
};

// Adds the kB fields of a listing of mappings as /proc/<pid>/smaps writes it: the private and
// anonymous pages of every mapping, and the pack files' mappings apart.
void addMappingFigures(std::istream& smaps, MemoryFigures& figures);

// Gives the heap's free pages back first, so that the figures are what is held, not what the
// allocator kept.
MemoryFigures measureMemory();

void printMemoryReport(std::FILE* out, const char* where, const MemoryFigures& figures);

}  // namespace vosk
