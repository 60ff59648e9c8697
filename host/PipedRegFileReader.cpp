#include "host/PipedRegFileReader.h"

#include "host/RegFileBatch.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace qorvel::host {

namespace {

// Batches in flight: enough for either side to work while the other does, few
// enough to keep the memory of a few.
constexpr std::size_t kBatches = 4;

// Thrown in the reading thread once the writing side has stopped.
struct Stopped {};

// The batches between the two threads: empty ones to fill, full ones to take.
class BatchQueue {
public:
    BatchQueue() : m_batches(kBatches) {
        for (auto& batch : m_batches) {
            m_empty.push_back(&batch);
        }
    }

    // The reading side. An empty batch to fill; throws Stopped once the writing
    // side has stopped.
    RegFileBatch* TakeEmpty() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopped || !m_empty.empty(); });
        if (m_stopped) {
            throw Stopped{};
        }
        RegFileBatch* batch = m_empty.front();
        m_empty.pop_front();
        return batch;
    }
    void PutFull(RegFileBatch* batch) {
        {
            const std::lock_guard lock(m_mutex);
            m_full.push_back(batch);
        }
        m_changed.notify_all();
    }
    // The end of the file or of the reading: nothing more comes.
    void Finish(std::optional<RegFileError> error, std::exception_ptr failure) {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
            m_error = std::move(error);
            m_failure = std::move(failure);
        }
        m_changed.notify_all();
    }

    // The writing side. The next full batch, or null once the reading finished.
    RegFileBatch* TakeFull() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_finished || !m_full.empty(); });
        if (m_full.empty()) {
            return nullptr;
        }
        RegFileBatch* batch = m_full.front();
        m_full.pop_front();
        return batch;
    }
    void PutEmpty(RegFileBatch* batch) {
        batch->Clear();
        {
            const std::lock_guard lock(m_mutex);
            m_empty.push_back(batch);
        }
        m_changed.notify_all();
    }
    // The writing side gives up: the reading stops at its next batch.
    void Stop() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
    }
    // After the reading thread ended.
    std::optional<RegFileError> Error() const { return m_error; }
    std::exception_ptr Failure() const { return m_failure; }

private:
    std::vector<RegFileBatch> m_batches;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<RegFileBatch*> m_empty;
    std::deque<RegFileBatch*> m_full;
    bool m_finished = false;
    bool m_stopped = false;
    std::optional<RegFileError> m_error;
    std::exception_ptr m_failure;
};

// The reading thread's sink: fills a batch and hands it on when it is full.
class BatchingSink final : public RegFileSink {
public:
    explicit BatchingSink(BatchQueue& queue) : m_queue(queue) {}

    void CreateKey(const RegistryPath& key) override {
        Batch().CreateKey(key);
        Handed();
    }
    void DeleteKey(const RegistryPath& key) override {
        Batch().DeleteKey(key);
        Handed();
    }
    void SetValue(const RegistryPath& key, const RegistryValue& value) override {
        Batch().SetValue(key, value);
        Handed();
    }
    void DeleteValue(const RegistryPath& key, std::string_view name) override {
        Batch().DeleteValue(key, name);
        Handed();
    }
    // Hands on what the batch holds.
    void Flush() {
        if (m_batch && !m_batch->Empty()) {
            m_queue.PutFull(m_batch);
            m_batch = nullptr;
        }
    }

private:
    RegFileBatch& Batch() {
        if (!m_batch) {
            m_batch = m_queue.TakeEmpty();
        }
        return *m_batch;
    }
    void Handed() {
        if (m_batch->Full()) {
            Flush();
        }
    }

    BatchQueue& m_queue;
    RegFileBatch* m_batch = nullptr;
};

} // namespace

std::optional<RegFileError> PipedRegFileReader::Read(std::istream& in) {
    BatchQueue queue;
    std::thread reading;
    try {
        reading = std::thread([&] {
            std::optional<RegFileError> error;
            std::exception_ptr failure;
            try {
                BatchingSink sink(queue);
                error = RegFileReader(sink).Read(in);
                // Up to an error the changes go on: the caller drops them all.
                sink.Flush();
            } catch (const Stopped&) {
            } catch (...) {
                failure = std::current_exception();
            }
            queue.Finish(std::move(error), std::move(failure));
        });
    } catch (const std::system_error&) {
        // No thread to be had: the file is read on this one.
        return RegFileReader(m_sink).Read(in);
    }
    // Whatever ends the writing side, the reading thread is stopped and waited for.
    struct Joined {
        BatchQueue& queue;
        std::thread& thread;
        ~Joined() {
            queue.Stop();
            thread.join();
        }
    } joined{queue, reading};

    RegistryValue value; // its room serves every value
    while (RegFileBatch* batch = queue.TakeFull()) {
        batch->TakeInto(m_sink, value);
        queue.PutEmpty(batch);
    }
    if (const auto failure = queue.Failure()) {
        std::rethrow_exception(failure);
    }
    return queue.Error();
}

} // namespace qorvel::host
