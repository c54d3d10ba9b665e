#pragma once
// Base of every model object whose parameters envelopes can drive
// (channels, generators, effects): owns at most one envelope per parameter,
// tells what drives a parameter, and carries the player version by which
// players notice changed values.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/parameters/IParameterController.h"
#include "model/parameters/IParameterProvider.h"

namespace ostra {

class Project;
class ProjectBuffer;

class ParameterController : public IParameterController, public IParameterProvider {
public:
    ParameterController();
    ParameterController(ostra::Project* project, int32_t id);
    ~ParameterController() override;
    ParameterController(const ParameterController&) = delete;
    ParameterController& operator=(const ParameterController&) = delete;

    int32_t Id() const override { return id_; }
    IParameterProvider* AsParameterProvider() override { return this; }
    ostra::Project* Project() const { return project_; }
    int64_t ParametersPlayerVersion() const { return parametersPlayerVersion_; }
    const std::vector<std::unique_ptr<Envelope>>& Envelopes() const { return envelopes_; }

    void IncrementParametersPlayerVersion() override;
    // The caller removes an existing envelope of the parameter first.
    Envelope* CreateEnvelope(int32_t kind, const ParameterInfo& description, bool pinned) override;
    void AddEnvelope(int32_t paramId, std::unique_ptr<Envelope> envelope);
    // The envelope must exist (std::out_of_range otherwise).
    void RemoveEnvelope(int32_t paramId) override;
    bool EnvelopeExists(const Envelope* envelope) const override;
    Envelope* FindEnvelope(int32_t envelopeId) const;
    Envelope* FindParamEnvelope(int32_t paramId) const override;
    bool IsEnvelopePinned(const ParameterInfo& description) const override;
    // An automation track wins over a per-note value; both win over an
    // envelope. The parameter must be in this controller's set.
    int32_t GetParameterControlType(int32_t paramId, const Channel* channel) const override;

    virtual int32_t FindLargestUniqueId() const;
    virtual void GatherOwnedIds(std::vector<int32_t>& ids) const;
    // The base takes a new player version when loading.
    void SerializeParameterValues(ProjectBuffer& buffer) override;
    virtual void SerializePreParameterValues(ProjectBuffer&) {}
    // Id, envelopes, then the parameter values.
    virtual void Serialize(ProjectBuffer& buffer);
    virtual void ValidateIntegrity() {}

protected:
    void SetId(int32_t id) { id_ = id; }
    int64_t NextPlayerVersion() const;

    ostra::Project* project_ = nullptr;

private:
    // Envelopes read from a file that name no parameter of this controller
    // cannot be played or edited; they are dropped with a log line.
    void DropEnvelopesWithoutParameter();

    int32_t id_ = -1;
    std::vector<std::unique_ptr<Envelope>> envelopes_;
    int64_t parametersPlayerVersion_ = 0;
};

} // namespace ostra
