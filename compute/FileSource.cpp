#include "compute/FileSource.h"

#include <new>
#include <system_error>

FileSource::~FileSource() {
    if (reader_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        reader_.join();
    }
}

bool FileSource::Open(const std::string& path) {
    if (!file_.Open(path))
        return false;

    storage_.reset(new (std::nothrow) unsigned char[BlockSize * BlockCount]);
    if (!storage_)
        return false;

    if (readAhead_) {
        try {
            reader_ = std::thread(&FileSource::ReadAhead, this);
        } catch (const std::system_error&) {
        }
    }
    return true;
}

unsigned char* FileSource::BlockAt(std::size_t sequence) const {
    return storage_.get() + (sequence % BlockCount) * BlockSize;
}

FileSource::Fill FileSource::FillBlock(unsigned char* block) {
    Fill fill;
    while (fill.size < BlockSize) {
        const std::size_t got = file_.Read(block + fill.size, BlockSize - fill.size);
        if (got == 0) {
            // End of file, or a failed read: either way nothing more is delivered.
            fill.last = true;
            break;
        }
        fill.size += got;
    }
    return fill;
}

void FileSource::ReadAhead() {
    for (std::size_t sequence = 0;; ++sequence) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || sequence - released_ < BlockCount; });
            if (stopping_)
                return;
        }
        const Fill fill = FillBlock(BlockAt(sequence));
        {
            const std::lock_guard lock(mutex_);
            fills_[sequence % BlockCount] = fill;
            filled_ = sequence + 1;
        }
        changed_.notify_all();
        if (fill.last)
            return;
    }
}

void FileSource::NextBlock() {
    if (!storage_) {
        current_ = Fill{0, true};
    } else if (!reader_.joinable()) {
        current_ = FillBlock(BlockAt(0));
        block_ = BlockAt(0);
    } else {
        std::unique_lock lock(mutex_);
        if (holding_) {
            ++released_;
            changed_.notify_all();
        }
        changed_.wait(lock, [&] { return filled_ > released_; });
        current_ = fills_[released_ % BlockCount];
        block_ = BlockAt(released_);
    }
    holding_ = true;
    offset_ = 0;
}
