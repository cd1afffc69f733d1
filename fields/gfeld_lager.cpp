// Where big fields live: side by side in blocks of their own.
//
// Each big field allocates its 48 small fields right after itself, so that
// big fields made one after another lie some 9 KB apart, each on a page of
// its own. The walks over a map of thousands (placement, alignment, drawing)
// read a few cache lines of every big field: kept together, those lines
// share pages and the walks miss far less. Freed places are taken again.
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#include "GFeld.h"

#if defined(__SANITIZE_ADDRESS__)
#define WK_GFELD_LAGER 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WK_GFELD_LAGER 0
#endif
#endif
#ifndef WK_GFELD_LAGER
#define WK_GFELD_LAGER 1
#endif

namespace {

// The address sanitizer sees each big field's own allocation instead.
constexpr bool kLager = WK_GFELD_LAGER != 0;
constexpr size_t kProBlock = 256;
// Each place starts at a pair of cache lines, which the walks' fields fill
// (GFeld.h puts them first), and which the processor fetches together.
constexpr size_t kAusrichtung = 128;
constexpr size_t kPlatz = (sizeof(GrossFeld) + kAusrichtung - 1) / kAusrichtung * kAusrichtung;

struct Frei {
    Frei* dasNaechste;
};

struct Lager {
    std::mutex dieSperre;
    Frei* dieFreien = nullptr;
};

// Never destroyed: the map's own list is destroyed after main and frees its
// big fields then.
Lager& dasLager() {
    static Lager* l = new Lager;
    return *l;
}

void* nimm() noexcept {
    Lager& l = dasLager();
    std::lock_guard<std::mutex> sperre(l.dieSperre);
    if (l.dieFreien == nullptr) {
        char* Block = static_cast<char*>(
            ::operator new (kProBlock* kPlatz, std::align_val_t{kAusrichtung}, std::nothrow));
        if (Block == nullptr) return nullptr;
        // In address order: big fields made one after another lie in order.
        for (size_t i = kProBlock; i-- > 0;) {
            Frei* f = reinterpret_cast<Frei*>(Block + i * kPlatz);
            f->dasNaechste = l.dieFreien;
            l.dieFreien = f;
        }
    }
    Frei* f = l.dieFreien;
    l.dieFreien = f->dasNaechste;
    return f;
}

void gibZurueck(void* p) noexcept {
    Lager& l = dasLager();
    std::lock_guard<std::mutex> sperre(l.dieSperre);
    Frei* f = static_cast<Frei*>(p);
    f->dasNaechste = l.dieFreien;
    l.dieFreien = f;
}

}  // namespace

static_assert(sizeof(GrossFeld) >= sizeof(Frei) && alignof(GrossFeld) <= alignof(std::max_align_t));

void* GrossFeld::operator new(size_t n) {
    if (void* p = operator new(n, std::nothrow)) return p;
    throw std::bad_alloc();
}

void* GrossFeld::operator new(size_t n, const std::nothrow_t&) noexcept {
    // A class derived from GrossFeld is bigger and lives on the heap.
    if (!kLager || n != sizeof(GrossFeld)) return ::operator new(n, std::nothrow);
    return nimm();
}

void GrossFeld::operator delete(void* p, size_t n) noexcept {
    if (p == nullptr) return;
    if (!kLager || n != sizeof(GrossFeld)) {
        ::operator delete(p);
        return;
    }
    gibZurueck(p);
}
