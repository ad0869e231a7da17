// A model of the kernel heaps over a copy of guest RAM, written from the allocator's rules:
// best fit (ties to the lowest address, an exact fit ends the walk), release merging both
// neighbours, resize in place where the neighbour allows, else move. Allocation and resize in
// a heap whose head is 0 fail without change.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Replays allocate, release and resize on the RAM copy, so that its bytes show the lists and
// headers the rules lead to. The free blocks of a heap form a linked list in ascending address
// order, from the word at HEAD0 or HEAD1 up to END. A block starts with its next link and its
// size, header included, and the payload follows at +8. allocate() takes a block off the list,
// release() puts it back in address order, and resize() edits the list itself or falls back on the
// other two.
class HeapModel {
public:
    // END is a marker that is compared and not followed. A head equal to END means no free block,
    // while a head of 0 makes each operation that needs the list give up.
    static constexpr uint32_t END = 0x6538, HEAD1 = 0x6540, HEAD0 = 0x6544;

    // The vector is held by reference: it must outlive the model and span 2 MB, the range the
    // address mask allows.
    explicit HeapModel(std::vector<uint8_t>& ram) : ram_(ram) {}

    uint32_t word(uint32_t a) const
    {
        uint32_t v;
        std::memcpy(&v, &ram_[a & 0x1FFFFF], 4);
        return v;
    }
    void set(uint32_t a, uint32_t v) { std::memcpy(&ram_[a & 0x1FFFFF], &v, 4); }

    static uint32_t head_of(uint32_t heap) { return heap ? HEAD1 : HEAD0; }
    // Adds the 8-byte header and rounds up to a multiple of 8: size 8 needs 16, size 9 needs 24.
    static uint32_t need_of(uint32_t size) { return (size + 15) & 0xFFFFFFF8u; }

    uint32_t allocate(uint32_t size, uint32_t heap)
    {
        const uint32_t h = head_of(heap), need = need_of(size);
        uint32_t cur = word(h);
        if (cur == 0)
            return 0;
        uint32_t best = 0, pred = 0, prev = 0, last = 0;
        while (need != last && cur != END) {
            last = word(cur + 4);
            // The strict comparison keeps the earlier of two equal blocks, which is the lower one.
            if (last >= need && (best == 0 || last < word(best + 4))) {
                best = cur;
                pred = prev;
            }
            prev = cur;
            cur = word(cur);
        }
        if (best == 0)
            return 0;
        uint32_t replacement = word(best);
        // The remainder takes over the link: a 64-byte block cut for 24 leaves 40 bytes free at
        // best + 24.
        if (word(best + 4) != need) {
            replacement = best + need;
            set(replacement, word(best));
            set(replacement + 4, word(best + 4) - need);
        }
        set(pred ? pred : h, replacement);
        set(best + 4, need);
        return best + 8;
    }

    void release(uint32_t payload, uint32_t heap)
    {
        if (payload == 0)
            return;
        const uint32_t h = head_of(heap), blk = payload - 8;
        const uint32_t head = word(h);
        if (head == END) {
            set(h, blk);
            set(blk, END);
            return;
        }
        if (head == 0)
            return;
        if (blk < head) {
            if (blk + word(blk + 4) == head) {
                set(blk + 4, word(blk + 4) + word(head + 4));
                set(blk, word(head));
            } else {
                set(blk, head);
            }
            set(h, blk);
            return;
        }
        // Here blk lies above the head, so the walk looks for the free blocks on either side of
        // it.
        for (uint32_t prev = head;;) {
            const uint32_t cur = word(prev);
            if (cur == END) {
                if (prev + word(prev + 4) == blk) {
                    set(prev + 4, word(prev + 4) + word(blk + 4));
                } else {
                    set(blk, END);
                    set(prev, blk);
                }
                return;
            }
            if (blk < cur) {
                if (prev + word(prev + 4) == blk) {
                    set(prev + 4, word(prev + 4) + word(blk + 4));
                    // prev has already grown by blk; if it now touches cur, three blocks become
                    // one.
                    if (prev + word(prev + 4) == cur) {
                        set(prev + 4, word(prev + 4) + word(cur + 4));
                        set(prev, word(cur));
                    }
                } else if (blk + word(blk + 4) == cur) {
                    set(blk, word(cur));
                    set(blk + 4, word(blk + 4) + word(cur + 4));
                    set(prev, blk);
                } else {
                    set(blk, cur);
                    set(prev, blk);
                }
                return;
            }
            prev = cur;
        }
    }

    uint32_t resize(uint32_t payload, uint32_t size, uint32_t heap)
    {
        if (payload == 0)
            return allocate(size, heap);
        if (size == 0) {
            release(payload, heap);
            return 0;
        }
        const uint32_t h = head_of(heap), old = word(payload - 4), need = need_of(size);
        if (need == old)
            return payload;
        const uint32_t blk = payload - 8, head = word(h);
        if (head == 0)
            return 0;
        // pred is the last free block below blk, or 0 if the head word itself must be relinked; nb
        // is the next one above.
        uint32_t pred = 0, nb;
        if (head == END) {
            if (need >= old)
                return 0;
            nb = END;
        } else if (blk < head) {
            nb = head;
        } else {
            pred = head;
            for (nb = word(pred); !(nb == 0 || blk < nb || nb == END); nb = word(pred))
                pred = nb;
        }
        const uint32_t link = pred ? pred : h;
        if (need > old) {
            if (nb != END && nb != 0 && nb == blk + old && word(nb + 4) >= need - old) {
                if (word(nb + 4) == need - old) {
                    set(link, word(nb));
                } else {
                    const uint32_t rest = blk + need;
                    // With old 16, need 32 and a neighbour of 40, 24 bytes stay free at blk + 32.
                    const uint32_t rest_size = old - need + word(nb + 4);
                    set(rest, word(nb));
                    set(rest + 4, rest_size);
                    set(link, rest);
                }
                set(blk + 4, need);
                return payload;
            }
            // Allocating before releasing leaves the old block intact when no space is found.
            const uint32_t moved = allocate(size, heap);
            if (moved == 0)
                return 0;
            // Copies the old payload without its header: 16 bytes for an old size of 24.
            for (uint32_t i = 0; i + 8 < old; i += 4)
                set(moved + i, word(payload + i));
            release(payload, heap);
            return moved;
        }
        const uint32_t rest = blk + need;
        uint32_t rest_size = old - need, rest_next = nb;
        // A free neighbour right behind the block is absorbed into the cut-off tail: shrinking 48
        // to 24 before a free 16 leaves one block of 40.
        if (nb != END && nb == blk + old) {
            rest_next = word(nb);
            rest_size += word(nb + 4);
        }
        set(rest, rest_next);
        set(rest + 4, rest_size);
        set(link, rest);
        set(blk + 4, need);
        return payload;
    }

private:
    std::vector<uint8_t>& ram_;
};
