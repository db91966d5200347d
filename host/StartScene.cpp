/*
 * Calls a scene factory that the game library does not export. The class name becomes a mangled
 * symbol, functionOffset() finds that symbol's offset in the library file on disk, and create()
 * adds the offset to the address where the loaded copy sits. The path must therefore name the very
 * file that was loaded, or the offset would point at other code. Each step that fails sets `why`
 * and gives null.
 */
#include "host/StartScene.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Factory = eng::Scene* (*)();

bool isIdentifier(const std::string& name) {
    // Letters are limited to ASCII, so the byte count that factorySymbol() writes is also the
    // length of the identifier.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Reads a T at `offset` of the file's bytes; false when it does not fit.
template <class T>
bool readAt(const std::vector<char>& bytes, uint64_t offset, T& out) {
    // Subtracts instead of adding, because offset + sizeof(T) could wrap around for a huge offset
    // from a damaged file and seem to fit.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    // Copied because a structure in the file need not be aligned for its type.
    std::memcpy(&out, bytes.data() + offset, sizeof(T));
    return true;
}

// The value of a defined function symbol in the file's symbol table (its offset from the
// load address, for a shared library).
bool functionOffset(const std::string& path, const std::string& symbol, uint64_t& value,
                    std::string& why) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    // A file that cannot be opened leaves `bytes` empty and fails here as well. The entry size is
    // checked because the loop below steps by sizeof(Elf64_Shdr).
    if (!readAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
        why = "cannot read " + path + " as a 64-bit ELF file";
        return false;
    }
    bool hasTable = false;
    for (uint16_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr table, names;
        if (!readAt(bytes, header.e_shoff + uint64_t(i) * sizeof(Elf64_Shdr), table)) break;
        // Only the full symbol table will do: the dynamic one lists exported and imported names,
        // and the factory is neither. Its sh_link is the index of the section that holds the
        // names.
        if (table.sh_type != SHT_SYMTAB || table.sh_entsize != sizeof(Elf64_Sym)) continue;
        if (!readAt(bytes, header.e_shoff + uint64_t(table.sh_link) * sizeof(Elf64_Shdr), names))
            break;
        hasTable = true;
        for (uint64_t k = 0; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            if (!readAt(bytes, table.sh_offset + k * sizeof(Elf64_Sym), sym)) break;
            // An undefined symbol is only a reference to code elsewhere and has no offset in this
            // file.
            if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_shndx == SHN_UNDEF) continue;
            const uint64_t at = names.sh_offset + sym.st_name;
            // The >= leaves room for the zero byte that ends the name, which the comparison below
            // reads too. Comparing that byte stops a longer name that merely begins with `symbol`
            // from matching.
            if (sym.st_name >= names.sh_size || at + symbol.size() >= bytes.size()) continue;
            if (std::memcmp(bytes.data() + at, symbol.c_str(), symbol.size() + 1) == 0) {
                value = sym.st_value;
                return true;
            }
        }
    }
    why = hasTable ? "the game library has no " + symbol
                   : "the game library has no symbol table (stripped)";
    return false;
}

}  // namespace

std::string StartScene::factorySymbol(const std::string& className) {
    if (!isIdentifier(className)) return "";
    // For "MainScreen", 10 letters long, this gives "_ZN10MainScreen11createSceneEv"; the final
    // "v" stands for an empty parameter list.
    return "_ZN" + std::to_string(className.size()) + className + "11createSceneEv";
}

eng::Scene* StartScene::create(const std::string& libraryPath, const std::string& className,
                               std::string& why) {
    const std::string symbol = factorySymbol(className);
    if (symbol.empty()) {
        why = "'" + className + "' is not a class name";
        return nullptr;
    }
    uint64_t offset = 0;
    if (!functionOffset(libraryPath, symbol, offset, why)) return nullptr;
    // Where the library was loaded: the base of the object that holds its load hook.
    void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // The hook serves only as a known address inside the library, from which dladdr() can tell the
    // base.
    void* hook = handle ? dlsym(handle, "JNI_OnLoad") : nullptr;
    Dl_info info{};
    const bool found = hook && dladdr(hook, &info) && info.dli_fbase;
    // Gives back just the reference taken by dlopen() above; the one that loaded the library
    // earlier keeps it in place, so the base stays valid.
    if (handle) dlclose(handle);
    if (!found) {
        why = "the game library is not loaded";
        return nullptr;
    }
    // The mangled name tells neither the return type nor whether the function is static, so
    // Factory has to agree with the game's declaration; the compiler cannot check it.
    const auto factory = reinterpret_cast<Factory>(static_cast<char*>(info.dli_fbase) + offset);
    eng::Scene* scene = factory();
    if (!scene) why = className + "::createScene() made no scene";
    return scene;
}
