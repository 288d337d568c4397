/*
 * Simulates the board's SDO master. A request written with handshake 01 is taken and the response
 * shows busy. Reads of the response block count the busy reads down and then run the transfer
 * against the node map, showing done or failed. Handshake 10 resets the response to idle. The
 * SimSdoFaults flags make BeforeRead and BeforeWrite refuse blocks with code 2, or keep the
 * response busy. Nodes are held by value in a map keyed by id.
 */
#include "sim/canopen/CanNetwork.h"

#include <bit>
#include <memory>

namespace {

constexpr uint8_t kIllegalAddress = 2;

// Index in the upper bits and subindex in the low byte: 0x1018 sub 1 gives 0x101801.
uint32_t Key(uint16_t index, uint8_t sub)
{
    return uint32_t(index) << 8 | sub;
}

// True when [first, first + count) overlaps the inclusive range [from, to].
bool Touches(uint16_t first, uint16_t count, uint16_t from, uint16_t to)
{
    return first <= to && uint32_t(first) + count > from;
}

// Gives 0xFF, 0xFFFF or 0xFFFFFF for sizes 1 to 3. Size 4 is handled apart because a 32-bit shift
// is undefined.
uint32_t Mask(int size)
{
    return size >= 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1;
}

} // namespace

// The response block always starts five registers after the request block.
SimCanNetwork::SimCanNetwork(bool qmz) : m_request(qmz ? 0x210 : 0x200), m_response(qmz ? 0x215 : 0x205) {}

void SimCanNetwork::AddNode(const SimCanNode& node)
{
    m_nodes[node.id] = node;
}

void SimCanNetwork::RemoveNode(uint8_t id)
{
    m_nodes.erase(id);
}

SimCanNode* SimCanNetwork::Node(uint8_t id)
{
    const auto it = m_nodes.find(id);
    // The pointer refers into the map and stays valid until that node is removed or the nodes are
    // cleared.
    return it == m_nodes.end() ? nullptr : &it->second;
}

SimCanNode SimCanNetwork::GenericNode(uint8_t id, uint32_t deviceType, uint32_t vendor)
{
    SimCanNode node;
    node.id = id;
    // The device type is read-only, so a download to it fails.
    node.objects[Key(0x1000, 0)] = {deviceType, 4, false};
    if (vendor != 0)
        node.objects[Key(0x1018, 1)] = {vendor, 4, false};
    return node;
}

SimCanNode SimCanNetwork::Drive(uint8_t id) const
{
    SimCanNode node = GenericNode(id, 0x00020192, kMakerVendorId);
    // Objects made here are writable, and stepPerRead defaults to 0, which keeps them fixed.
    auto set = [&](uint16_t index, uint8_t sub, uint32_t value, int size, int32_t step = 0) {
        node.objects[Key(index, sub)] = {value, size, true, step};
    };
    set(0x4000, 7, id, 2);
    set(0x4000, 8, 1, 2); // 500K
    set(0x4000, 1, 0, 2);  // error code
    set(0x4000, 2, 0, 2);  // error register
    set(0x6063, 0, 1000, 4, 125);           // position actual value
    set(0x606C, 0, 0xFFFFFFFE, 4);          // velocity actual value (-2)
    set(0x6081, 0, 4000, 4);                // profile velocity
    set(0x2009, 0, 240, 2);                 // drive voltage
    set(0x200A, 0, 41, 2, 0);               // drive temperature
    set(0x2021, 1, std::bit_cast<uint32_t>(1.5f), 4);     // motor gear ratio
    set(0x2021, 2, 1, 1);                   // motor gear type
    set(0x6404, 1, 0xFFF0, 2);              // analog input 0 (-16)
    set(0x6000, 1, 0xA5, 1);                // digital inputs
    set(0x4001, 1, 0xFF, 1);                // direct command (-1)
    // Objects 0x2100..0x212F hold 0..47. Objects 0x2180..0x218F hold the float bit patterns of
    // 0.0, 0.5, up to 7.5.
    for (uint16_t i = 0; i < 48; ++i)
        set(uint16_t(0x2100 + i), 0, i, 4);
    for (uint16_t i = 0; i < 16; ++i)
        set(uint16_t(0x2180 + i), 0, std::bit_cast<uint32_t>(0.5f * i), 4);
    return node;
}

void SimCanNetwork::SetFaults(SimUnit& unit, const SimSdoFaults& faults)
{
    m_faults = faults;
    // Clears any pending transfer and shows a done result. AfterWrite takes a new request only
    // while the response state is 0, so requests are ignored until this result is acknowledged.
    if (faults.leftoverDone) {
        m_pending = false;
        ShowResponse(unit, 2, 0x12345678);
    }
}

void SimCanNetwork::ShowResponse(SimUnit& unit, uint8_t handshake, uint32_t value)
{
    const uint16_t request = m_request;
    // The response repeats the request's object and node.
    std::vector<uint8_t> bytes = unit.Bytes(request, 10);
    // Bytes 2-5 (index, subindex, node) stay as copied. The value goes out little-endian:
    // 0x12345678 becomes 78 56 34 12.
    bytes[0] = uint8_t(handshake << 6);
    bytes[1] = 0;
    for (int i = 0; i < 4; ++i)
        bytes[size_t(6 + i)] = uint8_t(value >> (8 * i));
    unit.SetBytes(m_response, bytes);
}

uint8_t SimCanNetwork::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Checked before the SDO range test because the baud register lies outside the blocks.
    if (Touches(first, count, kBaudRegister, kBaudRegister) && m_faults.noBaudRegister)
        return kIllegalAddress;
    if (!Touches(first, count, m_request, uint16_t(m_response + 4)))
        return 0;
    if (m_faults.absent)
        return kIllegalAddress;
    // Only reads that touch the response block advance. With busyReads 1, the first read after a
    // request still shows busy and the second finishes the transfer.
    if (m_pending && !m_faults.stuckBusy && Touches(first, count, m_response, uint16_t(m_response + 4))) {
        if (m_busyLeft > 0)
            --m_busyLeft;
        else
            Finish(unit);
    }
    return 0;
}

uint8_t SimCanNetwork::BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t*)
{
    if (Touches(first, count, kBaudRegister, kBaudRegister) && m_faults.noBaudRegister)
        return kIllegalAddress;
    if (Touches(first, count, m_request, uint16_t(m_response + 4)) && m_faults.absent)
        return kIllegalAddress;
    return 0;
}

void SimCanNetwork::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Writes to the response block alone never start or acknowledge anything.
    if (!Touches(first, count, m_request, uint16_t(m_request + 4)))
        return;
    const uint8_t handshake = uint8_t(unit.Bytes(m_request, 1)[0] >> 6);
    const uint8_t state = uint8_t(unit.Bytes(m_response, 1)[0] >> 6);
    if (handshake == 2) { // acknowledge
        // An acknowledge while a transfer is pending does nothing, so the busy state survives it.
        if (!m_pending)
            ShowResponse(unit, 0, 0);
    } else if (handshake == 1 && state == 0 && !m_pending) {
        TakeRequest(unit);
    }
}

void SimCanNetwork::TakeRequest(SimUnit& unit)
{
    m_pending = true;
    // Transfers counts every taken request, including those that later fail.
    m_busyLeft = m_busyReads;
    ++m_transfers;
    ShowResponse(unit, 1, 0);
}

void SimCanNetwork::Finish(SimUnit& unit)
{
    const uint8_t control = unit.Bytes(m_request, 1)[0];
    const bool download = (control & 0x20) != 0;
    // Bits 4-3 hold size - 1: 11 gives 4 bytes.
    const int size = ((control >> 3) & 3) + 1;
    const uint16_t index = uint16_t(unit.BytesLE(m_request, 2, 2));
    const uint8_t sub = uint8_t(unit.BytesLE(m_request, 4, 1));
    const uint8_t node = uint8_t(unit.BytesLE(m_request, 5, 1));
    uint32_t value = unit.BytesLE(m_request, 6, 4);
    // Cleared before the result is shown, so a new request can follow once the result is
    // acknowledged.
    m_pending = false;
    // The bus baud is read when the transfer finishes. A change of 0x30A0 while busy therefore
    // decides the result.
    const bool ok = Run(node, index, sub, download, size, value, unit.Get(kBaudRegister));
    // Only a successful upload shows a value; downloads and failures show 0.
    ShowResponse(unit, ok ? 2 : 3, ok && !download ? value : 0);
}

bool SimCanNetwork::Run(uint8_t id, uint16_t index, uint8_t sub, bool download, int size, uint32_t& value,
                        int busBaud)
{
    SimCanNode* node = Node(id);
    if (!node || node->mute || node->baud != busBaud)
        return false;
    const auto it = node->objects.find(Key(index, sub));
    if (it == node->objects.end())
        return false;
    SimCanObject& object = it->second;
    if (!download) {
        // The value is masked to the object's size and then advanced by its step. Position actual
        // reads 1000, then 1125, then 1250.
        value = object.value & Mask(object.size);
        object.value += uint32_t(object.stepPerRead);
        return true;
    }
    if (!object.writable)
        return false;
    // The guard byte sits in bits 15-8 and the new value in the low byte. With the default guard,
    // 0x5A22 written to sub 7 stores 0x22.
    if (index == 0x4000 && (sub == 7 || sub == 8)) {
        const uint8_t guard = sub == 7 ? m_nodeIdGuard : m_baudGuard;
        if (((value >> 8) & 0xFF) != guard) {
            ++node->refusedWrites;
            return false;
        }
        ++node->guardedWrites;
        object.value = value & 0xFF;
        return true;
    }
    // Masked by both the request size and the object size: a 2-byte write of 0x12345678 to a
    // 4-byte object stores 0x5678.
    object.value = value & Mask(size) & Mask(object.size);
    return true;
}

// Nodes default to baud code 2, so they answer only while the board register matches; boardBaud
// defaults to 2.
void AttachCanNetwork(SimUnit& unit, bool qmz, int boardBaud)
{
    auto network = std::make_shared<SimCanNetwork>(qmz);
    network->AddNode(network->Drive(3));
    network->AddNode(SimCanNetwork::GenericNode(5, 0x000F0191, 0x00000123));
    network->AddNode(SimCanNetwork::GenericNode(12, 0x00010196, 0));
    network->AddNode(network->Drive(34));
    unit.Set(SimCanNetwork::kBaudRegister, uint16_t(boardBaud));
    // One range covers both blocks. The baud register is registered apart on the same object.
    unit.AddBehaviour(network->RequestFirst(), uint16_t(network->ResponseFirst() + 4), network);
    unit.AddBehaviour(SimCanNetwork::kBaudRegister, SimCanNetwork::kBaudRegister, network);
}
