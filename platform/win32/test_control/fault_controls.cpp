// The failure points of the substitute, armed by name.
#include <win32_test_control.h>

#include <stdexcept>

#include <win32_seam/system.h>

namespace win32test {

namespace {

substitute::FaultPoints& points() { return win32::seam::faultPoints(); }

// The point of that name, checked against what the failure asks of it.
std::size_t pointNamed(const std::string& name, const Failure& failure = {}) {
  const std::size_t index = points().find(name);
  if (index == substitute::FaultPoints::npos) throw std::invalid_argument(name + " is not a failable function");
  if (failure.variant && points().point(index).variant == nullptr) {
    throw std::invalid_argument(name + " has no variant");
  }
  return index;
}

}  // namespace

std::vector<FaultPoint> faultPoints() {
  std::vector<FaultPoint> all;
  for (std::size_t i = 0; i < points().size(); ++i) all.push_back(points().point(i));
  return all;
}

void failCall(const std::string& point, unsigned n, const Failure& failure) {
  points().failCall(pointNamed(point, failure), n, failure);
}

void failEveryCall(const std::string& point, const Failure& failure, const std::string& folder) {
  const std::size_t index = pointNamed(point, failure);
  points().failEveryCall(index, failure, folder.empty() ? folder : win32::seam::comparableFolder(folder));
}

void failAnyCall(unsigned n, const Failure& failure, const std::string& kind) {
  if (!kind.empty() && !points().isLibrary(kind) && !points().isVariant(kind)) {
    throw std::invalid_argument(kind + " is neither a library nor a variant of a failure point");
  }
  points().failAnyCall(n, failure, kind);
}

unsigned failableCalls() { return points().anyCalls(); }
unsigned callsOf(const std::string& point) { return points().callsOf(pointNamed(point)); }
bool callFailed() { return points().anyFailed(); }

std::string failedCall() {
  const std::size_t index = points().failedPoint();
  return index == substitute::FaultPoints::npos ? std::string() : points().point(index).name;
}

bool failurePending(const std::string& point) { return points().pending(pointNamed(point)); }

}  // namespace win32test
