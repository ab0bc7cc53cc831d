/*
 * Finds which loaded module contains an address and returns that module's build id as hex.
 * dl_iterate_phdr calls the visitor once per module, with a shared search record carrying the
 * address in and the text out. The visitor returns 0 to move on and 1 to stop, so the walk ends at
 * the module holding the address, with or without an id.
 */
#include "engine/platform/build_id.h"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>

namespace tw {
namespace {

struct Search {
    std::uintptr_t address = 0;
    std::string id;
};

// The module's segments hold the address: read its build-id note, if it has one.
int Visit(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    bool holds = false;
    for (int i = 0; i < info->dlpi_phnum && !holds; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Segment addresses in the headers are relative to the module's load base.
        const std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        holds = ph.p_type == PT_LOAD && search.address >= start && search.address < start + ph.p_memsz;
    }
    if (!holds) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const unsigned char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            // Name and descriptor are each padded to 4 bytes: a size of 5 takes (5 + 3) & ~3 = 8.
            const unsigned char* desc = name + ((note.n_namesz + 3u) & ~3u);
            at = desc + ((note.n_descsz + 3u) & ~3u);
            if (at > end) break;
            // The size 4 counts the terminating zero of "GNU", which memcmp compares too.
            if (note.n_type != NT_GNU_BUILD_ID || note.n_namesz != 4 || std::memcmp(name, "GNU", 4) != 0)
                continue;
            static constexpr char kHex[] = "0123456789abcdef";
            for (unsigned k = 0; k < note.n_descsz; ++k) {
                search.id += kHex[desc[k] >> 4u];
                search.id += kHex[desc[k] & 15u];
            }
            return 1;
        }
    }
    return 1;  // the module that holds the address has no build id
}

}  // namespace

std::string ModuleBuildId(const void* address) {
    Search search;
    search.address = reinterpret_cast<std::uintptr_t>(address);
    dl_iterate_phdr(&Visit, &search);
    return search.id;
}

}  // namespace tw
