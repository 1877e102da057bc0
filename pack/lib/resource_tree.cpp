#include "pack/lib/resource_tree.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

constexpr uint32_t kHighBit = 0x80000000u;
constexpr size_t kDirectoryHeaderSize = 16;
constexpr size_t kDirectoryEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
constexpr size_t kDataAlignment = 8;
// Bounds on what a player may hold; a directory tree beyond them is refused, not walked.
constexpr size_t kMaxVisitedEntries = 65536;
// Name strings are up to 65,535 characters and every entry copies its type's and its own:
// without a budget a 137 KB tree of shared long names costs gigabytes.
constexpr uint64_t kMaxNameUnits = 1u << 20;
// A directory counts its named and its numbered entries in 16 bits each.
constexpr size_t kMaxDirectoryEntries = 65535;

// The resource directory as bytes: offsets in it are relative to its start.
class ResourceReader {
public:
    ResourceReader(const PeImage& image, std::vector<ResourceEntry>& out) : image_(image), out_(out) {}

    bool read(std::string& problem) {
        uint32_t rva = image_.directoryRva(kDirResource);
        const PeSection* section = image_.sectionHolding(rva);
        if (!section || rva - section->virtualAddress >= section->rawSize)
            return fail(problem, "repertoire des ressources hors des sections");
        base_ = section->rawOffset + (rva - section->virtualAddress);
        size_ = section->rawSize - (rva - section->virtualAddress);
        ResourceEntry entry;
        return walk(0, 0, entry) || fail(problem, problem_);
    }

private:
    bool fail(std::string& problem, const std::string& why) {
        problem = "ressources du lecteur illisibles: " + why;
        return false;
    }
    bool bad(const char* why) {
        problem_ = why;
        return false;
    }
    bool inside(uint64_t offset, uint64_t size) const { return offset <= size_ && size <= size_ - offset; }
    uint32_t le32(size_t offset) const { return readLe32(image_.file, base_ + offset); }
    uint16_t le16(size_t offset) const { return readLe16(image_.file, base_ + offset); }

    bool walk(uint32_t offset, int level, ResourceEntry& entry) {
        if (!inside(offset, kDirectoryHeaderSize)) return bad("repertoire tronque");
        size_t count = size_t{le16(offset + 12)} + le16(offset + 14);
        if (!inside(offset + kDirectoryHeaderSize, count * kDirectoryEntrySize)) return bad("repertoire tronque");
        for (size_t i = 0; i < count; ++i) {
            if (++visited_ > kMaxVisitedEntries) return bad("trop d'entrees");
            size_t at = offset + kDirectoryHeaderSize + i * kDirectoryEntrySize;
            uint32_t id = le32(at), target = le32(at + 4);
            ResourceName name;
            if (!readName(id, name)) return false;
            if (level == 0) entry.type = name;
            if (level == 1) entry.name = name;
            if (level == 2) entry.language = name.id;
            bool subdirectory = (target & kHighBit) != 0;
            if (subdirectory != (level < 2)) return bad("profondeur de l'arbre inattendue");
            if (subdirectory ? !walk(target & ~kHighBit, level + 1, entry) : !readData(target, entry)) return false;
        }
        return true;
    }

    bool readName(uint32_t id, ResourceName& name) {
        if (!(id & kHighBit)) {
            name = ResourceName::number(static_cast<uint16_t>(id));
            return true;
        }
        uint32_t offset = id & ~kHighBit;
        if (!inside(offset, 2)) return bad("nom hors du repertoire");
        uint16_t length = le16(offset);
        if (length == 0 || !inside(offset + 2, size_t{length} * 2)) return bad("nom hors du repertoire");
        if (!spendNameUnits(length)) return false;
        name.id = 0;
        name.text.clear();
        for (uint16_t i = 0; i < length; ++i) name.text += static_cast<char16_t>(le16(offset + 2 + 2 * i));
        return true;
    }

    bool spendNameUnits(uint64_t units) {
        nameUnits_ += units;
        return nameUnits_ <= kMaxNameUnits || bad("noms trop nombreux ou trop longs");
    }

    bool readData(uint32_t offset, ResourceEntry& entry) {
        if (!inside(offset, kDataEntrySize)) return bad("entree de donnees tronquee");
        uint32_t rva = le32(offset), size = le32(offset + 4);
        const PeSection* section = image_.sectionHolding(rva);
        uint32_t within = section ? rva - section->virtualAddress : 0;
        if (!section || within > section->rawSize || size > section->rawSize - within)
            return bad("donnees hors des sections");
        size_t at = section->rawOffset + within;
        // Entries may share data; a tree that copies more than twice the file is refused.
        copied_ += size;
        if (copied_ > 2 * uint64_t{image_.file.size()}) return bad("donnees repetees a l'exces");
        if (!spendNameUnits(entry.type.text.size() + entry.name.text.size())) return false;
        entry.codePage = le32(offset + 8);
        // The caller's entry keeps its names for the next language; the data is built in place.
        out_.push_back({entry.type, entry.name, entry.language, entry.codePage, {}});
        out_.back().data.assign(image_.file.begin() + at, image_.file.begin() + at + size);
        return true;
    }

    const PeImage& image_;
    std::vector<ResourceEntry>& out_;
    size_t base_ = 0;
    size_t size_ = 0;
    size_t visited_ = 0;
    uint64_t copied_ = 0;
    uint64_t nameUnits_ = 0;
    std::string problem_;
};

// One directory of the tree being written: its entries' names and their targets.
struct DirectoryPlan {
    std::vector<ResourceName> names;
    std::vector<size_t> targets;  // directory indexes, or entry indexes in a language directory
    bool languages = false;
    size_t offset = 0;
};

class SectionWriter {
public:
    SectionWriter(std::vector<ResourceEntry>& entries, uint32_t rva) : entries_(entries), rva_(rva) {}

    // Sizes are summed in 64 bits and checked before anything is allocated: media totals
    // past 4 GB must be refused, not wrapped.
    // Appends the section to out (its offsets count from where it starts), releasing each
    // entry's data once copied: the media are held once, not twice.
    bool write(std::vector<uint8_t>& out, std::string& problem) {
        if (!layOutDirectories()) {
            problem = "trop de ressources dans un repertoire (65535 au plus)";
            return false;
        }
        uint64_t stringsAt = end_;
        for (const ResourceEntry& e : entries_) {
            addString(e.type);
            addString(e.name);
        }
        uint64_t dataEntriesAt = alignUp64(stringsAt + stringBytes_, 4);
        uint64_t dataAt = alignUp64(dataEntriesAt + uint64_t{entries_.size()} * kDataEntrySize, kDataAlignment);
        uint64_t total = dataAt;
        for (const ResourceEntry& e : entries_) total = alignUp64(total + e.data.size(), kDataAlignment);
        if (total > kMaxImageSize) {
            problem = "ressources de plus de 1 Go";
            return false;
        }
        out_ = &out;
        base_ = out.size();
        // Room too for the padding to the file alignment (64 kB at most) that the caller adds:
        // growing the whole file again would hold it twice.
        out.reserve(base_ + static_cast<size_t>(total) + 0x10000);
        out.resize(base_ + static_cast<size_t>(dataAt), 0);
        writeStrings(static_cast<size_t>(stringsAt));
        writeData(static_cast<size_t>(dataEntriesAt), static_cast<size_t>(dataAt));
        for (const DirectoryPlan& d : directories_) writeDirectory(d, static_cast<size_t>(stringsAt));
        out.resize(base_ + static_cast<size_t>(total), 0);
        return true;
    }

private:
    // Directories first: the root, then one per type, then one per type and name (its
    // languages). Every entry of the last level points at the data entry of the same index.
    // False when a directory would hold more entries than its counts can say.
    bool layOutDirectories() {
        directories_.emplace_back();
        size_t i = 0;
        while (i < entries_.size()) {
            size_t typeDir = directories_.size();
            directories_[0].names.push_back(entries_[i].type);
            directories_[0].targets.push_back(typeDir);
            directories_.emplace_back();
            size_t j = i;
            while (j < entries_.size() && entries_[j].type == entries_[i].type) {
                size_t languageDir = directories_.size();
                directories_[typeDir].names.push_back(entries_[j].name);
                directories_[typeDir].targets.push_back(languageDir);
                directories_.emplace_back();
                directories_[languageDir].languages = true;
                size_t k = j;
                for (; k < entries_.size() && entries_[k].type == entries_[j].type && entries_[k].name == entries_[j].name; ++k) {
                    directories_[languageDir].names.push_back(ResourceName::number(entries_[k].language));
                    directories_[languageDir].targets.push_back(k);
                }
                j = k;
            }
            i = j;
        }
        for (DirectoryPlan& d : directories_) {
            if (d.names.size() > kMaxDirectoryEntries) return false;
            d.offset = end_;
            end_ += kDirectoryHeaderSize + d.names.size() * kDirectoryEntrySize;
        }
        return true;
    }

    void addString(const ResourceName& name) {
        if (name.isNumber() || stringOffsets_.count(name.text)) return;
        stringOffsets_.emplace(name.text, stringBytes_);
        stringBytes_ += 2 + 2 * name.text.size();
    }

    // Writes at an offset of the section.
    void put16(size_t offset, uint16_t value) { writeLe16(*out_, base_ + offset, value); }
    void put32(size_t offset, uint32_t value) { writeLe32(*out_, base_ + offset, value); }

    void writeStrings(size_t at) {
        for (const auto& [text, offset] : stringOffsets_) {
            size_t o = at + offset;
            put16(o, static_cast<uint16_t>(text.size()));
            for (size_t c = 0; c < text.size(); ++c) put16(o + 2 + 2 * c, static_cast<uint16_t>(text[c]));
        }
    }

    void writeData(size_t entriesAt, size_t dataAt) {
        size_t at = dataAt;
        for (size_t k = 0; k < entries_.size(); ++k) {
            ResourceEntry& e = entries_[k];
            dataEntryOffsets_.push_back(entriesAt + k * kDataEntrySize);
            put32(dataEntryOffsets_.back(), rva_ + static_cast<uint32_t>(at));
            put32(dataEntryOffsets_.back() + 4, static_cast<uint32_t>(e.data.size()));
            put32(dataEntryOffsets_.back() + 8, e.codePage);
            out_->resize(base_ + at, 0);
            out_->insert(out_->end(), e.data.begin(), e.data.end());
            at = static_cast<size_t>(alignUp64(at + e.data.size(), kDataAlignment));
            std::vector<uint8_t>().swap(e.data);
        }
    }

    void writeDirectory(const DirectoryPlan& d, size_t stringsAt) {
        size_t named = std::count_if(d.names.begin(), d.names.end(), [](const ResourceName& n) { return !n.isNumber(); });
        put16(d.offset + 12, static_cast<uint16_t>(named));
        put16(d.offset + 14, static_cast<uint16_t>(d.names.size() - named));
        for (size_t i = 0; i < d.names.size(); ++i) {
            size_t at = d.offset + kDirectoryHeaderSize + i * kDirectoryEntrySize;
            const ResourceName& n = d.names[i];
            put32(at, n.isNumber() ? n.id : kHighBit | static_cast<uint32_t>(stringsAt + stringOffsets_.at(n.text)));
            put32(at + 4, d.languages ? static_cast<uint32_t>(dataEntryOffsets_[d.targets[i]])
                                       : kHighBit | static_cast<uint32_t>(directories_[d.targets[i]].offset));
        }
    }

    std::vector<ResourceEntry>& entries_;
    uint32_t rva_;
    std::vector<DirectoryPlan> directories_;
    std::map<std::u16string, size_t> stringOffsets_;
    std::vector<size_t> dataEntryOffsets_;
    size_t stringBytes_ = 0;
    size_t end_ = 0;
    std::vector<uint8_t>* out_ = nullptr;
    size_t base_ = 0;
};

}  // namespace

std::string ResourceName::describe() const {
    if (isNumber()) return std::to_string(id);
    std::string ascii;
    for (char16_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

bool operator<(const ResourceName& a, const ResourceName& b) {
    if (a.isNumber() != b.isNumber()) return !a.isNumber();
    return a.isNumber() ? a.id < b.id : a.text < b.text;
}

bool operator==(const ResourceName& a, const ResourceName& b) { return a.id == b.id && a.text == b.text; }

bool readResources(const PeImage& image, std::vector<ResourceEntry>& out, std::string& problem) {
    out.clear();
    if (image.directoryRva(kDirResource) == 0) return true;
    return ResourceReader(image, out).read(problem);
}

void putResource(std::vector<ResourceEntry>& entries, ResourceEntry entry) {
    for (ResourceEntry& e : entries)
        if (e.type == entry.type && e.name == entry.name && e.language == entry.language) {
            e = std::move(entry);
            return;
        }
    entries.push_back(std::move(entry));
}

bool buildResourceSection(std::vector<ResourceEntry> entries, uint32_t sectionRva, std::vector<uint8_t>& out,
                          std::string& problem) {
    // Each directory's entries must be sorted for the platform's binary search.
    std::stable_sort(entries.begin(), entries.end(), [](const ResourceEntry& a, const ResourceEntry& b) {
        return std::tie(a.type, a.name, a.language) < std::tie(b.type, b.name, b.language);
    });
    return SectionWriter(entries, sectionRva).write(out, problem);
}
