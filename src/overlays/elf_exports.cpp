/*
 * Lists the names that an x86-64 shared object defines in its dynamic symbol table, without
 * loading the object or running its code. The whole file is read into memory, its header is
 * checked, and the sections are walked to the first dynamic symbol table, whose linked string
 * table supplies the names. Offsets taken from the file are checked against the image size before
 * they are followed. A failure returns false with a text in *error.
 */
#include "overlays/library_loading.h"

#include <cstdio>
#include <cstring>
#include <elf.h>

namespace {
// Overlay libraries are small; a larger file is refused unread.
constexpr long MAX_LIBRARY_BYTES = 256L << 20;

bool read_file(const std::string& path, std::string* out, std::string* error)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return *error = path + ": cannot open", false;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    long size = ok ? ftell(f) : -1;
    if (size < 0 || size > MAX_LIBRARY_BYTES || fseek(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return *error = path + ": unreadable or too large", false;
    }
    out->resize(size_t(size));
    ok = fread(out->data(), 1, out->size(), f) == out->size();
    fclose(f);
    if (!ok) *error = path + ": short read";
    return ok;
}

// Subtracting avoids the overflow that off + size could have, and the first test keeps the
// subtraction from wrapping. In a 100-byte image, offset 90 with size 20 fails because only 10
// bytes remain.
bool span_ok(const std::string& img, uint64_t off, uint64_t size) { return off <= img.size() && size <= img.size() - off; }
}  // namespace

bool elf_dynamic_exports(const std::string& path, std::vector<std::string>* names, std::string* error)
{
    std::string img;
    if (!read_file(path, &img, error)) return false;
    Elf64_Ehdr eh;
    if (img.size() < sizeof eh) return *error = path + ": not an ELF file", false;
    memcpy(&eh, img.data(), sizeof eh);
    if (memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_machine != EM_X86_64 || eh.e_shentsize != sizeof(Elf64_Shdr) ||
        !span_ok(img, eh.e_shoff, uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr)))
        return *error = path + ": not an x86-64 ELF shared object", false;
    // Copies the header out, as its place in the image need not be aligned for the type. The index
    // must be below e_shnum, the range checked above.
    auto section = [&](unsigned i) {
        Elf64_Shdr sh;
        memcpy(&sh, img.data() + eh.e_shoff + uint64_t(i) * sizeof sh, sizeof sh);
        return sh;
    };
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sym = section(i);
        if (sym.sh_type != SHT_DYNSYM) continue;
        if (sym.sh_link >= eh.e_shnum || !span_ok(img, sym.sh_offset, sym.sh_size))
            return *error = path + ": bad dynamic symbol table", false;
        Elf64_Shdr str = section(sym.sh_link);
        if (!span_ok(img, str.sh_offset, str.sh_size)) return *error = path + ": bad dynamic string table", false;
        // A partial record at the end of the table is left out.
        for (uint64_t off = 0; off + sizeof(Elf64_Sym) <= sym.sh_size; off += sizeof(Elf64_Sym)) {
            Elf64_Sym s;
            memcpy(&s, img.data() + sym.sh_offset + off, sizeof s);
            // An undefined symbol is an import, not an export.
            if (s.st_shndx == SHN_UNDEF || s.st_name >= str.sh_size) continue;
            const char* p = img.data() + str.sh_offset + s.st_name;
            // The limit stops a name without a terminator at the end of the string table. Names
            // are appended; what the vector held before stays.
            names->emplace_back(p, strnlen(p, size_t(str.sh_size - s.st_name)));
        }
        return true;
    }
    return *error = path + ": no dynamic symbol table", false;
}
