// Light pre-pass: clears the light buffer.
//
// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
// [VORN_END]

struct VS_OUTPUT
{
    float4 Position : POSITION;
};

VS_OUTPUT VS(float4 Position : POSITION)
{
    VS_OUTPUT output;
    output.Position = Position;
    return output;
}

float4 PS() : COLOR0
{
    return float4(0, 0, 0, 0);
}
