#pragma once
// A bounded reader of 32-bit PE executables: the headers and the section table, with every
// offset and size checked against the file before use.
#include <cstdint>
#include <string>
#include <vector>

struct PeSection {
    std::string name;  // up to 8 characters
    uint32_t virtualSize = 0;
    uint32_t virtualAddress = 0;
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;
    uint32_t characteristics = 0;
};

constexpr size_t kMaxSections = 96;              // the loader's own limit
constexpr uint32_t kMaxImageSize = 0x40000000;  // far beyond any quiz, far below 4 GB

// Data directory slots this tool touches.
constexpr int kDirSecurity = 4;
constexpr int kDirResource = 2;

struct PeImage {
    std::vector<uint8_t> file;
    size_t coffOffset = 0;            // "PE\0\0" + 4
    size_t optionalOffset = 0;
    size_t sectionTableOffset = 0;
    uint32_t sectionAlignment = 0;
    uint32_t fileAlignment = 0;
    uint32_t sizeOfHeaders = 0;
    uint32_t directoryCount = 0;
    std::vector<PeSection> sections;  // in the order of the section table

    uint32_t directoryRva(int index) const;
    uint32_t directorySize(int index) const;
    // The section with this name, or null.
    const PeSection* sectionNamed(const std::string& name) const;
    // The section whose virtual range holds rva, or null.
    const PeSection* sectionHolding(uint32_t rva) const;
};

// Offsets inside the PE32 optional header.
constexpr size_t kOptSizeOfInitializedData = 8;
constexpr size_t kOptSectionAlignment = 32;
constexpr size_t kOptFileAlignment = 36;
constexpr size_t kOptSizeOfImage = 56;
constexpr size_t kOptSizeOfHeaders = 60;
constexpr size_t kOptCheckSum = 64;
constexpr size_t kOptDirectoryCount = 92;
constexpr size_t kOptDirectories = 96;
constexpr size_t kSectionHeaderSize = 40;

// Reads the headers of a PE32 executable. Refuses, with a message, anything that is not one
// or whose headers point outside the file.
bool readPeImage(std::vector<uint8_t> file, PeImage& image, std::string& problem);

uint16_t readLe16(const std::vector<uint8_t>& bytes, size_t offset);
uint32_t readLe32(const std::vector<uint8_t>& bytes, size_t offset);
void writeLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void writeLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
uint32_t alignUp(uint32_t value, uint32_t alignment);
uint64_t alignUp64(uint64_t value, uint32_t alignment);
// Where a section's memory ends, counted in 64 bits so that a hostile header cannot wrap it.
uint64_t sectionVirtualEnd(const PeSection& s);
